#pragma once

// Excel 2007 packages made in the test: the parts a reader needs around sheets given as XML, or
// sheets of text cells written inline.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include "export/zip_fixture.h"

// A package of the given sheets (name, worksheet XML), in order.
inline QByteArray XlsxPackage(const QList<QPair<QString, QByteArray>>& sheets) {
    QByteArray rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QByteArray list;
    QList<QPair<QString, QByteArray>> parts;
    for (int i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet" +
                n + ".xml\"/>";
        list += "<sheet name=\"" + sheets.at(i).first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n +
                "\"/>";
        parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), sheets.at(i).second});
    }
    rels += "</Relationships>";
    parts.prepend(
        {QStringLiteral("xl/workbook.xml"),
         "<workbook "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" +
             list + "</sheets></workbook>"});
    parts.prepend({QStringLiteral("xl/_rels/workbook.xml.rels"), rels});
    parts.prepend({QStringLiteral("_rels/.rels"),
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                   "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    return MakeZip(parts);
}

// A package of sheets (name, rows of cells), every cell an inline text.
inline QByteArray InlineXlsx(const QList<QPair<QString, QVector<QStringList>>>& sheets) {
    QList<QPair<QString, QByteArray>> xml;
    for (const auto& sheet : sheets) {
        QByteArray body = "<worksheet><sheetData>";
        for (const QStringList& row : sheet.second) {
            body += "<row>";
            for (const QString& cell : row) {
                body += "<c t=\"inlineStr\"><is><t>" + cell.toHtmlEscaped().toUtf8() + "</t></is></c>";
            }
            body += "</row>";
        }
        body += "</sheetData></worksheet>";
        xml.append({sheet.first, body});
    }
    return XlsxPackage(xml);
}
