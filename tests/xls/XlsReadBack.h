#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Reads a written .xls back through FreeXL, an independent reader.
class FreeXlBook
{
public:
    struct Cell
    {
        int type = 0; // FREEXL_CELL_*
        double number = 0;
        QString text;
    };

    // Fails the current test when the file does not open.
    explicit FreeXlBook(const QString &path);
    ~FreeXlBook();
    FreeXlBook(const FreeXlBook &) = delete;
    FreeXlBook &operator=(const FreeXlBook &) = delete;

    bool isOpen() const { return m_handle != nullptr; }
    int sheetCount() const;
    QString sheetName(int index) const;
    void selectSheet(int index);
    int rowCount() const;
    int columnCount() const;
    Cell cell(int row, int column) const;
    // The number a numeric cell holds, whether FreeXL reports it as integer or double.
    std::optional<double> number(int row, int column) const;

private:
    const void *m_handle = nullptr;
};

// Converts a file with LibreOffice into outputDir ("csv" for the raw cell values, "fods" for
// the flat document XML) and returns the written file's contents; nothing when LibreOffice is
// not installed.
std::optional<QString> convertWithLibreOffice(const QString &path, const QString &format, const QString &outputDir);

// The rows of a CSV text, fields unquoted.
QList<QStringList> parseCsv(const QString &text);
