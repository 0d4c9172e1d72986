// Draws the suite's glyph pictures into the folder given as the only argument. Run by hand
// (target zorvan_make_glyphs) when a picture changes; the PNGs are kept in the repository.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Side of one button glyph in pixels. The button painters' coordinates are written for 25, so
// changing this alone would crop the drawings or leave a margin.
constexpr int kSize = 25;

using Draw = std::function<void(QPainter &)>;

// Gives each picture its own image and painter, so a painter function may leave pen, brush or
// scale changed without affecting the next picture.
QImage draw(const Draw &paint, int width = kSize, int height = kSize)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels; without this fill, the parts no painter touches
    // would show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

// The disabled picture: the normal one in light grey.
QImage disabled(const QImage &normal)
{
    QImage grey = normal;
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            const QColor colour = grey.pixelColor(x, y);
            // Halves the grey and lifts it into the upper range: black becomes 128, a grey of 60
            // becomes 158 and white stays 255. Alpha is carried over, so smoothed edges and the
            // transparent ground survive.
            const int level = 128 + qGray(colour.rgb()) / 2;
            grey.setPixelColor(x, y, QColor(level, level, level, colour.alpha()));
        }
    }
    return grey;
}

// Puts the normal picture at x 0 to 24 and the grey one at 25 to 49, the layout a button with two
// glyphs expects. The input must be kSize square: a wider one would run under the second half.
QImage strip(const QImage &normal)
{
    QImage both(2 * kSize, kSize, QImage::Format_ARGB32);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawImage(0, 0, normal);
    painter.drawImage(kSize, 0, disabled(normal));
    return both;
}

QPen pen(const QColor &colour, qreal width = 1.5)
{
    // The round cap also turns drawPoint into a round dot as wide as the pen, which the question
    // mark in paintQuery uses.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void paintLookup(QPainter &p)
{
    p.setPen(pen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    // The half-pixel corner matters with antialiasing: a pen 1 wide centred on 2.5 covers exactly
    // 2 to 3, one crisp pixel, where 2 would smear over two.
    p.drawRect(QRectF(2.5, 2.5, 14, 17));
    p.setPen(pen(QColor(90, 120, 170), 1.2));
    for (int y = 6; y <= 15; y += 3)
        p.drawLine(QPointF(5, y), QPointF(14, y));
    p.setPen(pen(QColor(30, 70, 150), 2.2));
    // Alpha 200 lets the page and its lines show faintly through the lens.
    p.setBrush(QColor(200, 225, 255, 200));
    p.drawEllipse(QPointF(15, 14), 5, 5);
    p.drawLine(QPointF(18.5, 17.5), QPointF(23, 22));
}

void paintQuery(QPainter &p)
{
    p.setPen(pen(QColor(40, 90, 40), 1.2));
    p.setBrush(QColor(120, 190, 120));
    // The body runs from y 6 to 20 and each ellipse is centred on one of those edges, which makes
    // a cylinder. The lighter top is drawn last so that it covers the upper edge.
    p.drawRect(QRectF(3, 6, 14, 14));
    p.drawEllipse(QRectF(3, 17, 14, 6));
    p.setBrush(QColor(170, 225, 170));
    p.drawEllipse(QRectF(3, 3, 14, 6));
    p.setPen(pen(QColor(200, 40, 30), 2.4));
    // drawPath fills open paths too; with the green brush still set, the curve of the question
    // mark would be filled.
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    mark.moveTo(16, 9);
    mark.cubicTo(16, 4, 23, 4, 23, 9);
    mark.cubicTo(23, 12, 19.5, 12.5, 19.5, 16);
    p.drawPath(mark);
    p.drawPoint(QPointF(19.5, 20.5));
}

void paintFilter(QPainter &p)
{
    QPainterPath funnel;
    funnel.moveTo(3, 4);
    funnel.lineTo(22, 4);
    funnel.lineTo(14.5, 13);
    funnel.lineTo(14.5, 21);
    funnel.lineTo(10.5, 23);
    funnel.lineTo(10.5, 13);
    funnel.closeSubpath();
    p.setPen(pen(QColor(30, 60, 130), 1.4));
    p.setBrush(QColor(90, 150, 230));
    p.drawPath(funnel);
}

// The base form's selection button: a smaller funnel beside the arrows of an ordering.
void paintSelection(QPainter &p)
{
    // The scale must apply to the funnel alone. At 0.75 its right edge moves from 22 to 16.5,
    // which makes room for the arrow around x 19; restore brings back full size before that arrow
    // is drawn.
    p.save();
    p.scale(0.75, 0.75);
    paintFilter(p);
    p.restore();
    p.setPen(pen(QColor(30, 110, 40), 1.8));
    p.drawLine(QPointF(19, 5), QPointF(19, 21));
    p.drawLine(QPointF(16, 8), QPointF(19, 4.5));
    p.drawLine(QPointF(22, 8), QPointF(19, 4.5));
    p.drawLine(QPointF(16, 18), QPointF(19, 21.5));
    p.drawLine(QPointF(22, 18), QPointF(19, 21.5));
}

// The small bitmaps of the base form's file menu, 16 x 16.
constexpr int kMenuSize = 16;

// The lookup glyph's page under a magnifier, made small.
void paintPreview(QPainter &p)
{
    // The cast is needed: 16 / 25 in integers is 0 and would shrink the drawing to nothing. As a
    // double it is 0.64, so the magnifier's handle ends near 14.7 instead of 23.
    p.scale(double(kMenuSize) / kSize, double(kMenuSize) / kSize);
    paintLookup(p);
}

void paintPageSetup(QPainter &p)
{
    p.setPen(pen(QColor(80, 80, 80), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 0.5, 10, 12));
    p.setPen(pen(QColor(150, 90, 20), 1.6));
    p.drawLine(QPointF(0.5, 15), QPointF(15, 15));
    // Ticks at x 2, 5, 8, 11 and 14 make the line below the page look like a ruler.
    for (int x = 2; x <= 14; x += 3)
        p.drawLine(QPointF(x, 13), QPointF(x, 15));
}

void paintPrinter(QPainter &p)
{
    p.setPen(pen(QColor(80, 80, 80), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 0.5, 7, 5));
    p.setBrush(QColor(170, 170, 180));
    p.drawRoundedRect(QRectF(0.5, 5.5, 15, 7), 1.5, 1.5);
    // Drawn after the body, which reaches down to 12.5, so the sheet starting at 10.5 appears to
    // come out in front of it.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 170, 60));
    p.drawEllipse(QPointF(13, 8), 1, 1);
}

void paintCalendar(QPainter &p)
{
    p.setPen(pen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 4.5, 20, 18));
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(2.5, 4.5, 20, 5));
    p.setPen(pen(QColor(70, 70, 70), 1.6));
    p.drawLine(QPointF(7, 2), QPointF(7, 6.5));
    p.drawLine(QPointF(18, 2), QPointF(18, 6.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    // Three rows of four day marks. The last one starts at 17.9, 19 and ends at 20.1, 21.2, inside
    // the frame that ends at 22.5.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            p.drawRect(QRectF(5 + column * 4.3, 12 + row * 3.5, 2.2, 2.2));
    }
}

void paintDivision(QPainter &p)
{
    QPainterPath pin;
    pin.moveTo(12.5, 23);
    pin.cubicTo(5, 14, 5, 10, 5, 9.5);
    // Qt measures angles counter-clockwise from three o'clock, so starting at 180 with a sweep of
    // -180 runs from the left point (5, 9.5) over the top to (20, 9.5). The curves before and
    // after meet the arc at those points, so no joining line appears.
    pin.arcTo(QRectF(5, 2, 15, 15), 180, -180);
    pin.cubicTo(20, 10, 20, 14, 12.5, 23);
    p.setPen(pen(QColor(120, 20, 20), 1.2));
    p.setBrush(QColor(220, 60, 50));
    p.drawPath(pin);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12.5, 9.5), 3, 3);
}

void paintClock(QPainter &p)
{
    p.setPen(pen(QColor(40, 40, 90), 1.6));
    p.setBrush(QColor(245, 245, 255));
    p.drawEllipse(QPointF(12.5, 12.5), 10, 10);
    p.setPen(pen(QColor(40, 40, 90), 1));
    for (int hour = 0; hour < 12; hour += 3) {
        // Without save and restore the translations and rotations would add up from mark to mark.
        // The marks fall at 0, 90, 180 and 270 degrees.
        p.save();
        p.translate(12.5, 12.5);
        p.rotate(hour * 30);
        p.drawLine(QPointF(0, -8.5), QPointF(0, -7));
        p.restore();
    }
    p.setPen(pen(QColor(20, 20, 20), 2));
    p.drawLine(QPointF(12.5, 12.5), QPointF(12.5, 6));
    p.drawLine(QPointF(12.5, 12.5), QPointF(17, 14.5));
}

void paintLevels(QPainter &p)
{
    // The connecting lines come first so that the boxes cover their ends. They reach the two lower
    // boxes at mid-height: 10 + 2.5 = 12.5 and 16.5 + 2.5 = 19.
    p.setPen(pen(QColor(90, 90, 90), 1.2));
    p.drawLine(QPointF(6, 7), QPointF(6, 19));
    p.drawLine(QPointF(6, 12.5), QPointF(12, 12.5));
    p.drawLine(QPointF(6, 19), QPointF(12, 19));
    p.setPen(pen(QColor(40, 70, 30), 1));
    p.setBrush(QColor(110, 180, 70));
    p.drawRect(QRectF(2.5, 2.5, 8, 5));
    p.setBrush(QColor(240, 190, 60));
    p.drawRect(QRectF(12.5, 10, 10, 5));
    p.setBrush(QColor(90, 150, 230));
    p.drawRect(QRectF(12.5, 16.5, 10, 5));
}

void paintNote(QPainter &p, bool written)
{
    QPainterPath sheet;
    sheet.moveTo(4, 2.5);
    sheet.lineTo(17, 2.5);
    sheet.lineTo(21.5, 7);
    sheet.lineTo(21.5, 22.5);
    sheet.lineTo(4, 22.5);
    sheet.closeSubpath();
    p.setPen(pen(QColor(120, 100, 30), 1));
    p.setBrush(QColor(255, 240, 150));
    p.drawPath(sheet);
    p.drawLine(QPointF(17, 2.5), QPointF(17, 7));
    p.drawLine(QPointF(17, 7), QPointF(21.5, 7));
    // The sheet without writing is the "no notes" picture; the lines and the red dot below mark
    // the one for existing notes.
    if (!written)
        return;
    p.setPen(pen(QColor(30, 60, 160), 1.4));
    for (int y = 10; y <= 19; y += 3)
        p.drawLine(QPointF(7, y), QPointF(18, y));
    p.setPen(pen(QColor(150, 20, 20), 1));
    p.setBrush(QColor(230, 40, 30));
    p.drawEllipse(QPointF(19.5, 19.5), 3.5, 3.5);
}

void paintLogo(QPainter &p)
{
    // The gradient and boxes are laid out for 180 x 56, so the size main passes to draw must stay
    // the same.
    QLinearGradient ground(0, 0, 0, 56);
    ground.setColorAt(0, QColor(20, 60, 130));
    ground.setColorAt(1, QColor(40, 110, 190));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(0, 0, 180, 56), 6, 6);
    // Where this font is not installed, Qt substitutes another and the logo's lettering comes out
    // different.
    QFont font(QStringLiteral("DejaVu Sans"), 22, QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 2, 180, 38), Qt::AlignCenter, QStringLiteral("ZorvaN"));
    font.setPointSize(8);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(200, 225, 255));
    p.drawText(QRectF(0, 36, 180, 16), Qt::AlignCenter, QStringLiteral("Gestión Humana y Nómina"));
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before paintLogo draws text, since Qt's fonts need a running GUI application. It
    // also removes Qt's own options such as -platform from argc, so the check below counts only
    // what is left.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_glyphs FOLDER\n");
        return 2;
    }
    // The folder is not created here; if it is missing, the first save fails and the program ends
    // with 1.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    struct Picture
    {
        // Becomes the file name and thus the name the picture is looked up by, so it must match
        // the string the buttons pass, such as "ZnHora".
        const char *name;
        QImage image;
    };
    // All pictures are drawn before the first is written. The strips are for two-glyph buttons;
    // the notes, logo and menu pictures stay single.
    const Picture pictures[] = {
        {"ZPFIELD", strip(draw(paintLookup))},
        {"ZPQUERY", strip(draw(paintQuery))},
        {"QBE", strip(draw(paintFilter))},
        {"FECHA", strip(draw(paintCalendar))},
        {"ZnDivPol", strip(draw(paintDivision))},
        {"ZnHora", strip(draw(paintClock))},
        {"ZNivel", strip(draw(paintLevels))},
        {"NOTAS", draw([](QPainter &p) { paintNote(p, false); })},
        {"NOTASB", draw([](QPainter &p) { paintNote(p, true); })},
        {"ZORVANLOGO", draw(paintLogo, 180, 56)},
        {"SELECCION", strip(draw(paintSelection))},
        {"PRELIMINAR", draw(paintPreview, kMenuSize, kMenuSize)},
        {"PREPARARPAGINA", draw(paintPageSetup, kMenuSize, kMenuSize)},
        {"IMPRIMIR", draw(paintPrinter, kMenuSize, kMenuSize)},
    };
    for (const Picture &picture : pictures) {
        const QString path = folder.filePath(QString::fromLatin1(picture.name) + QStringLiteral(".png"));
        // QImage takes the format from the .png ending. A failure stops the run, and files already
        // written stay in the folder.
        if (!picture.image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
