#pragma once

#include "XlsSheet.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class BiffStream;

// The drawing records that show pictures: the workbook's picture store (MSODRAWINGGROUP) and
// each sheet's shapes (MSODRAWING with an OBJ record per picture). Nothing is written when no
// sheet shows a picture.
class XlsDrawing
{
public:
    XlsDrawing(const std::vector<QByteArray> &pictures, const std::vector<const XlsSheet *> &sheets);

    void writeGroup(BiffStream &stream) const;
    void writeSheet(BiffStream &stream, int sheet) const;

private:
    struct SheetShapes
    {
        uint32_t drawingId = 0; // 0: the sheet shows no picture
        uint32_t firstShapeId = 0;
        int shapeCount = 0; // with the group shape that holds the pictures
    };

    const std::vector<QByteArray> &m_pictures;
    const std::vector<const XlsSheet *> &m_sheets;
    std::vector<SheetShapes> m_shapes;
    std::vector<uint32_t> m_references; // per picture
};
