#pragma once

#include "XlsCellFormat.h"
#include "XlsSheet.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// An Excel 97-2003 workbook (.xls: BIFF8 records in a compound document) built in memory and
// written in one go. Numbers are stored as binary numbers, texts as shared strings; formats,
// fonts and colours are collected from the cells' formats.
class XlsWorkbook
{
public:
    XlsWorkbook();
    ~XlsWorkbook();

    // The sheet belongs to the workbook and lives as long as it does.
    XlsSheet &addSheet(const QString &name);
    // The id of an equal format registered before, or a new one. Id 0 is the default format.
    int addFormat(const XlsCellFormat &format);
    // A picture as PNG data; the same data gives the same id, so it is stored once.
    int addPicture(const QByteArray &png);

    const std::vector<std::unique_ptr<XlsSheet>> &sheets() const { return m_sheets; }
    const std::vector<XlsCellFormat> &formats() const { return m_formats; }
    const std::vector<QByteArray> &pictures() const { return m_pictures; }

    // The workbook stream: the BIFF8 records, without the compound-document container.
    QByteArray toBiff() const;
    // The complete .xls file.
    QByteArray toFile() const;
    // Writes the file beside path and renames it over path, so a failure leaves an existing file
    // as it was. Raises Exception with the reason when the file cannot be written.
    void save(const QString &path) const;

private:
    std::vector<std::unique_ptr<XlsSheet>> m_sheets;
    std::vector<XlsCellFormat> m_formats;
    QHash<XlsCellFormat, int> m_formatIds;
    std::vector<QByteArray> m_pictures;
    QHash<QByteArray, int> m_pictureIds;
};
