#pragma once

#include <QString>

struct ImportTarget;

// Writes the template file of an import target (its templateFile, Excel 97-2003) into a folder:
// a header row of the captions of the target's fields, in the order of the mapping boxes, and two
// sample rows. Text and date columns are formatted as text, so codes such as "0001" keep their
// zeros when a person fills the file. False with a reason in error.
bool WriteImportTemplate(const ImportTarget& target, const QString& folder, QString* error = nullptr);
