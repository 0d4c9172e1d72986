#pragma once

#include "ReportExporter.h"
#include "platform/rtl/Component.h"

#include <QString>
#include <QVector>

// The global list of export formats that report forms offer. A format is listed once, however
// many filters of it exist; destroying a filter withdraws its format.
class ExportFilterLibrary
{
public:
    struct Format
    {
        QString name;        // "Text", "HTML", "CSV"
        QString description; // "Text file (*.txt)"
        QString extension;   // "txt"
    };

    static ExportFilterLibrary &instance();

    const QVector<Format> &formats() const { return m_formats; }
    bool contains(const QString &name) const;
    void add(const Format &format);
    void remove(const QString &name);

private:
    QVector<Format> m_formats;
};

// An export filter component: registers its format while it lives and writes prepared pages to
// FileName, replacing an existing file atomically. Cells are read as lines: the cells of a band
// that share a top edge, left to right.
class ExportFilter : public TComponent, public ReportExporter
{
    Q_OBJECT

public:
    ~ExportFilter() override;

    const ExportFilterLibrary::Format &format() const { return m_format; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }

    void exportPages(const ReportPages &pages) override;

protected:
    ExportFilter(QObject *owner, const QString &name, ExportFilterLibrary::Format format);
    using Line = QStringList;
    using Page = QVector<Line>;
    virtual QByteArray render(const QVector<Page> &pages) const = 0;

private:
    ExportFilterLibrary::Format m_format;
    QString m_fileName;
};

// Plain text in UTF-8: one line per line of cells, pages separated by a form feed.
class TextExportFilter : public ExportFilter
{
    Q_OBJECT

public:
    explicit TextExportFilter(QObject *owner = nullptr, const QString &name = QString());

protected:
    QByteArray render(const QVector<Page> &pages) const override;
};

// One HTML file (in the ANSI code page) with a table per page.
class HtmlExportFilter : public ExportFilter
{
    Q_OBJECT

public:
    explicit HtmlExportFilter(QObject *owner = nullptr, const QString &name = QString());

protected:
    QByteArray render(const QVector<Page> &pages) const override;
};

// Comma-separated values in UTF-8; cells holding the separator, quotes or line breaks are quoted.
class CsvExportFilter : public ExportFilter
{
    Q_OBJECT

public:
    explicit CsvExportFilter(QObject *owner = nullptr, const QString &name = QString());
    QChar Separator() const { return m_separator; }
    void SetSeparator(QChar separator) { m_separator = separator; }

protected:
    QByteArray render(const QVector<Page> &pages) const override;

private:
    QChar m_separator = QLatin1Char(',');
};
