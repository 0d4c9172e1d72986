/*
 * Gives the workbook tests two ways to see a written file through other software: cell by cell
 * with FreeXL, or as text converted by LibreOffice, whose CSV parseCsv() splits into rows.
 * FreeXlBook owns the FreeXL handle from constructor to destructor, and its size and cell queries
 * refer to the sheet selected last. Failed reads are recorded as test failures without ending the
 * test, so callers still get a value back.
 */
#include "XlsReadBack.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

// Selects the first sheet at once, so cells can be read without calling selectSheet(). ADD_FAILURE
// does not leave the test, so callers check isOpen() before reading.
FreeXlBook::FreeXlBook(const QString &path)
{
    const int status = freexl_open(QFile::encodeName(path).constData(), &m_handle);
    if (status != FREEXL_OK) {
        // Makes isOpen() false and keeps the destructor from closing a book that never opened.
        m_handle = nullptr;
        ADD_FAILURE() << "FreeXL cannot open " << path.toStdString() << ": status " << status;
        return;
    }
    selectSheet(0);
}

FreeXlBook::~FreeXlBook()
{
    if (m_handle)
        freexl_close(m_handle);
}

int FreeXlBook::sheetCount() const
{
    unsigned int count = 0;
    EXPECT_EQ(freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count), FREEXL_OK);
    return int(count);
}

QString FreeXlBook::sheetName(int index) const
{
    const char *name = nullptr;
    EXPECT_EQ(freexl_get_worksheet_name(m_handle, unsigned(index), &name), FREEXL_OK);
    return QString::fromUtf8(name);
}

void FreeXlBook::selectSheet(int index)
{
    EXPECT_EQ(freexl_select_active_worksheet(m_handle, unsigned(index)), FREEXL_OK);
}

int FreeXlBook::rowCount() const
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    EXPECT_EQ(freexl_worksheet_dimensions(m_handle, &rows, &columns), FREEXL_OK);
    return int(rows);
}

int FreeXlBook::columnCount() const
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    EXPECT_EQ(freexl_worksheet_dimensions(m_handle, &rows, &columns), FREEXL_OK);
    return int(columns);
}

// A failed read returns the default Cell, whose type 0 is none of the FREEXL_CELL_* codes, so
// number() then yields nothing. FreeXL delivers dates and times as text, hence their place among
// the text cases; an empty cell sets just the type.
FreeXlBook::Cell FreeXlBook::cell(int row, int column) const
{
    FreeXL_CellValue value;
    Cell result;
    if (freexl_get_cell_value(m_handle, unsigned(row), (unsigned short)(column), &value) != FREEXL_OK) {
        ADD_FAILURE() << "FreeXL cannot read row " << row << ", column " << column;
        return result;
    }
    result.type = value.type;
    switch (value.type) {
    case FREEXL_CELL_INT:
        result.number = value.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        result.number = value.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        result.text = QString::fromUtf8(value.value.text_value);
        break;
    default:
        break;
    }
    return result;
}

std::optional<double> FreeXlBook::number(int row, int column) const
{
    const Cell value = cell(row, column);
    if (value.type != FREEXL_CELL_INT && value.type != FREEXL_CELL_DOUBLE)
        return std::nullopt;
    return value.number;
}

// Without LibreOffice the result is nullopt, which lets tests skip. A failed conversion records a
// test failure and returns an empty string inside the optional, so it is not mistaken for a skip.
std::optional<QString> convertWithLibreOffice(const QString &path, const QString &format, const QString &outputDir)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return std::nullopt;
    // Raw cell values, UTF-8, comma separated: the numbers as stored, not as shown.
    const QString filter = format == QLatin1String("csv")
        ? QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false")
        : format;
    // A profile of its own, so parallel tests do not share one.
    const QString profile = QDir(outputDir).filePath(QStringLiteral("lo-profile"));
    QProcess process;
    // Merged so that the message for a missing output file shows errors and normal output
    // together.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter,
                            QStringLiteral("--outdir"), outputDir, path});
    // Also false when the program could not be started; otherwise it waits up to two minutes.
    if (!process.waitForFinished(120000)) {
        process.kill();
        ADD_FAILURE() << "LibreOffice did not finish converting " << path.toStdString();
        return QString();
    }
    // "book.xls" becomes "book.csv". The extension comes from format, not from the longer filter
    // string, and the presence of this file decides whether the conversion worked.
    const QString output = QDir(outputDir).filePath(QFileInfo(path).completeBaseName() + QLatin1Char('.') + format);
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "LibreOffice wrote no " << output.toStdString() << ": "
                      << process.readAll().toStdString();
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one: "a ""b""" gives a "b". Skipping the
            // second keeps it from closing the field. Commas and line breaks in quotes stay in the
            // text.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            fields << field;
            rows << fields;
            fields.clear();
            field.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    // Stores a last line that has no line break; a text ending in one adds no extra empty row.
    if (!field.isEmpty() || !fields.isEmpty())
        rows << (fields << field);
    return rows;
}
