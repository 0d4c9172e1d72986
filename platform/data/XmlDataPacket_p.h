#pragma once

class QIODevice;
class TDataSet;

// Writes the rows of an open dataset as an XML data packet: the data fields as METADATA/FIELDS,
// then one ROW element per row with a field's value as an attribute (absent when null).
// Numbers and dates are written without locale. Returns false when the device fails or a text
// holds a character XML cannot carry (a control character other than tab, CR and LF).
bool writeXmlDataPacket(QIODevice &device, const TDataSet &dataSet);
