/*
 * Defines the module's single set of session variables, with texts empty, flags false and numbers
 * zero until the load and the start-up fill them.
 */
#include "SessionValues.h"

QString gStProtocolo;
QString gStDatoLogin1;
QString gStServidor;
QString gStUsuarioMenu;
QString gStDatoMenu;
QString gStPermisos;
QString gStFiltro;
TStringList gLstFiltro;
QString gStVersionMenu;
QString gStFechaMenu;

QString gStServerGUID;
QString gStServerName;
QString gStServerGUIDNet;
QString gStServerNameNet;
QString gStPublicKeyToken;

QString gStUsuarioWindows;
QString gStUsuario;
QString gStDatoLogin3;
QString gStCodEmpresa;
QString gStEmpresaInicial;
// Positions count from 1, so 0 marks none.
int16_t gSmPosTipo = 0;
QString gStTipoUsuario;
bool gBoTodosCampos = false;
bool gBoColoresCambiados = false;
QString gStPrograma;
QString gStDireccionIP;
QString gStMotor;
QString gStBaseDatos;
QString gStServidorBD;
quintptr gHnAdmonTareas = 0;
