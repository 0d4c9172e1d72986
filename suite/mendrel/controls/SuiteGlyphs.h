#pragma once

// The suite's glyph pictures, kept as Qt resources in the folder ":/suite/glyphs" and found with
// LoadBitmapResource (vcl/Resources.h) once registered:
//   ZPFIELD, ZPQUERY, QBE, FECHA, ZnDivPol, ZnHora, ZNivel: 50 x 25, two 25 x 25 glyphs side by
//     side (normal, disabled);
//   NOTAS (no notes), NOTASB (notes exist): one 25 x 25 picture each;
//   ZORVANLOGO: the product logo of the about box and the forms' logo panel, 180 x 56;
//   SELECCION: the base form's selection button DBQbe1, 50 x 25 like the glyph strips above;
//   PRELIMINAR, PREPARARPAGINA, IMPRIMIR: the base form's file menu items, 16 x 16 each.
// There is no "AYUDA" cursor.

// Adds the folder to the resource look-up; safe to call more than once.
void registerSuiteGlyphs();
