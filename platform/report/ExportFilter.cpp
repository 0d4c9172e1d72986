/*
 * Reduces report pages to lines of text cells and writes them to a file as plain text, HTML or
 * CSV. exportPages drives the work: linesOf strips each page to its texts, the subclass's render
 * turns the lines into bytes, and QSaveFile stores them. Filters share one global list of formats,
 * which the base constructor and destructor keep up to date.
 */
#include "ExportFilter.h"

#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"

#include <QSaveFile>

#include <algorithm>
#include <map>

namespace {

using Line = QStringList;
using Page = QVector<Line>;

// The page's text cells as lines: per band, cells sharing a top edge, left to right.
Page linesOf(const ReportPage &page)
{
    Page lines;
    for (const PageBand &band : page.bands) {
        // Rounded keys put cells with slightly different tops on one row: 20.001 and 20.004 both
        // give 2000. The maps do the sorting; of two cells with the same top and left the later
        // one stays. Fresh maps per band keep equal tops in two bands on separate lines.
        std::map<qint64, std::map<qint64, QString>> rows; // top, left in 1/100 unit
        for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i) {
            if (const auto *text = std::get_if<PageText>(&page.items[i]))
                rows[qRound64(text->rect.top() * 100)][qRound64(text->rect.left() * 100)] = text->text;
        }
        for (const auto &[top, cells] : rows) {
            Line line;
            for (const auto &[left, text] : cells)
                line << text;
            // Blank cells stay in a line that has some text, so its cell count is kept; a line
            // with nothing but blanks is dropped.
            if (std::any_of(line.cbegin(), line.cend(), [](const QString &cell) { return !cell.trimmed().isEmpty(); }))
                lines.append(line);
        }
    }
    return lines;
}

// A cell is quoted only when it has to be: a"b becomes "a""b", and a comma needs no quotes when
// the separator is a semicolon.
QString csvCell(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

ExportFilterLibrary &ExportFilterLibrary::instance()
{
    static ExportFilterLibrary library;
    return library;
}

bool ExportFilterLibrary::contains(const QString &name) const
{
    return std::any_of(m_formats.cbegin(), m_formats.cend(), [&name](const Format &f) { return f.name == name; });
}

void ExportFilterLibrary::add(const Format &format)
{
    // The first format of a name stays; adding the name again changes nothing.
    if (!contains(format.name))
        m_formats.append(format);
}

void ExportFilterLibrary::remove(const QString &name)
{
    m_formats.removeIf([&name](const Format &f) { return f.name == name; });
}

ExportFilter::ExportFilter(QObject *owner, const QString &name, ExportFilterLibrary::Format format)
    : TComponent(owner, name)
    , m_format(std::move(format))
{
    ExportFilterLibrary::instance().add(m_format);
}

ExportFilter::~ExportFilter()
{
    ExportFilterLibrary::instance().remove(m_format.name);
}

void ExportFilter::exportPages(const ReportPages &pages)
{
    if (m_fileName.isEmpty())
        throw Exception(QStringLiteral("%1: no file name was given").arg(Name()));
    QVector<Page> lines;
    lines.reserve(pages.size());
    for (const ReportPage &page : pages)
        lines.append(linesOf(page));
    // Rendering finishes before the file is opened, so an exception in render leaves an existing
    // file alone.
    const QByteArray bytes = render(lines);
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create the file \"%1\": %2").arg(m_fileName, file.errorString()));
    // A short write skips commit, and QSaveFile then discards its temporary file; the old file is
    // replaced only by a commit that succeeds.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write the file \"%1\": %2").arg(m_fileName, file.errorString()));
}

TextExportFilter::TextExportFilter(QObject *owner, const QString &name)
    : ExportFilter(owner, name, {QStringLiteral("Text"), QStringLiteral("Text file (*.txt)"), QStringLiteral("txt")})
{
}

QByteArray TextExportFilter::render(const QVector<Page> &pages) const
{
    QStringList out;
    for (const Page &page : pages) {
        QStringList lines;
        for (const Line &line : page)
            lines << line.join(QLatin1Char(' '));
        // The line feed ends each page and the form feed below stands between pages, with none
        // after the last. A page without lines still gives one line feed.
        out << lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return out.join(QLatin1Char('\f')).toUtf8();
}

HtmlExportFilter::HtmlExportFilter(QObject *owner, const QString &name)
    : ExportFilter(owner, name, {QStringLiteral("HTML"), QStringLiteral("HTML document (*.htm)"), QStringLiteral("htm")})
{
}

QByteArray HtmlExportFilter::render(const QVector<Page> &pages) const
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"></head><body>\n");
    for (const Page &page : pages) {
        html += QStringLiteral("<table>\n");
        for (const Line &line : page) {
            html += QStringLiteral("<tr>");
            for (const QString &cell : line)
                html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>\n<hr>\n");
    }
    html += QStringLiteral("</body></html>\n");
    // The charset named in the head tells the browser how to decode these bytes, so the two have
    // to change together.
    return toAnsi(html);
}

CsvExportFilter::CsvExportFilter(QObject *owner, const QString &name)
    : ExportFilter(owner, name, {QStringLiteral("CSV"), QStringLiteral("Comma-separated values (*.csv)"), QStringLiteral("csv")})
{
}

QByteArray CsvExportFilter::render(const QVector<Page> &pages) const
{
    QString csv;
    for (const Page &page : pages) {
        for (const Line &line : page) {
            QStringList cells;
            for (const QString &cell : line)
                cells << csvCell(cell, m_separator);
            // Pages follow one another without a mark between them, and the last line ends in CRLF
            // like the others.
            csv += cells.join(m_separator) + QStringLiteral("\r\n");
        }
    }
    return csv.toUtf8();
}
