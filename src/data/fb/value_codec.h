#pragma once

// Internal to the Firebird wrapper: conversion between message buffers and QVariant.
#include <QVariant>

#include "data/dataset_column.h"
#include "data/fb/fb_api.h"

namespace fb::detail {

// One field of an input or output message.
struct MessageField {
    QString name;          // output: the alias; input: the parameter name
    unsigned type = 0;     // SQL_xxx without the nullable bit
    int subType = 0;
    int scale = 0;         // Firebird scale: -4 for NUMERIC(18,4)
    unsigned length = 0;   // bytes of data
    unsigned charSet = 0;  // 1 = OCTETS (binary)
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Reads the fields of a message layout.
QVector<MessageField> readFields(Firebird::IMessageMetadata* meta, bool useAlias);

// The DataSet column type and declared size (in characters) of a result field.
FieldType fieldTypeOf(const MessageField& field);
int fieldSizeOf(const MessageField& field);

// Where blobs are read from and written to.
struct BlobContext {
    Firebird::IAttachment* att;
    Firebird::ITransaction* tra;
};

// The value of a field in a message buffer (NULL -> invalid QVariant).
QVariant decodeField(const MessageField& field, const unsigned char* buffer, const BlobContext& blobs);

// Text a value takes in a CHAR/VARCHAR parameter (bytes as the engine gets them).
// Throws fb::Error for values that have no text form.
QByteArray textBytesOf(const QVariant& value, const QString& paramName);

// Writes a value into a parameter field of the buffer, converted to the field's type.
// For text fields, `text` holds textBytesOf(value) and fits the field.
void encodeField(const MessageField& field, const QVariant& value, const QByteArray& text, unsigned char* buffer,
                 const BlobContext& blobs);

}  // namespace fb::detail
