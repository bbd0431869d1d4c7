#pragma once

#include <QString>
#include <QStringList>

struct RenderedDocument;
class QPrinter;
class QWidget;

// Gives the printer the document's paper: its size (a standard size such as A4 when it is one)
// and its orientation, without margins. The print dialogs reset the paper to the printer's
// default (Letter for "Print to PDF"), so every job sets it again right before painting.
void ApplyDocumentPage(QPrinter& printer, const RenderedDocument& doc);
// ApplyDocumentPage, then every page of the document onto the printer.
bool PrintDocument(QPrinter& printer, const RenderedDocument& doc);

// Where rendered pages go: the screen preview and the printers. The program uses the Qt printing
// system (QtPrintOutput); tests give one that writes PDF files.
class PrintOutput {
public:
    virtual ~PrintOutput() = default;
    // Names of the installed printers; throws std::runtime_error when they cannot be listed.
    virtual QStringList installedPrinters() = 0;
    // Shows the preview (zoom, page navigation, print button). True when a print job was
    // finished from it.
    virtual bool preview(const RenderedDocument& doc, const QString& printer) = 0;
    // Prints to the named printer; with askFirst the print dialog comes first. True when the
    // job was handed to the printer completely.
    virtual bool print(const RenderedDocument& doc, const QString& printer, bool askFirst) = 0;
};

// The Qt printing system: QPrintPreviewDialog, QPrintDialog, QPrinter (also "Print to PDF").
class QtPrintOutput : public PrintOutput {
public:
    explicit QtPrintOutput(QWidget* parent) : parent_(parent) {}
    QStringList installedPrinters() override;
    bool preview(const RenderedDocument& doc, const QString& printer) override;
    bool print(const RenderedDocument& doc, const QString& printer, bool askFirst) override;

private:
    QWidget* parent_;
};
