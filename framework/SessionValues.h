#pragma once

// The loaded module's session: what the host hands over at load, and what the base form's
// start-up derives from it. One set per loaded module, read by every form of the module. Before
// the first load every text is empty and every flag false; unload leaves them as they are, and
// the next load overwrites them.

#include "platform/rtl/StringList.h"

#include <QString>

#include <cstdint>

// Given by the host at load.
extern QString gStProtocolo;   // "DCOM" selects the first server identity, any other word the second
extern QString gStDatoLogin1;  // log-in value 0 (the server's session value)
extern QString gStServidor;    // the computer that runs the application server
extern QString gStUsuarioMenu; // the user code given by the menu
extern QString gStDatoMenu;    // log-in value 2 when not empty
extern QString gStPermisos;    // company code, type letter, flags; the server's copy after log-in
extern QString gStFiltro;
extern TStringList gLstFiltro;
extern QString gStVersionMenu;
extern QString gStFechaMenu;   // rewritten in the server's date format at start-up

// The two server identities, set by the load.
extern QString gStServerGUID;
extern QString gStServerName;
extern QString gStServerGUIDNet;
extern QString gStServerNameNet;
extern QString gStPublicKeyToken;

// Derived at start-up.
extern QString gStUsuarioWindows;
extern QString gStUsuario;
extern QString gStDatoLogin3;
extern QString gStCodEmpresa;     // later: the company chosen in the company combo
extern QString gStEmpresaInicial; // the company of the host's permission string
extern int16_t gSmPosTipo;        // 1-based position of the type letter in the host's permission string
extern QString gStTipoUsuario;    // "C", "D" or "A"
extern bool gBoTodosCampos;       // type "A": every field, audit columns included
extern bool gBoColoresCambiados;  // the grid colours changed in this session
extern QString gStPrograma;       // the program code, set by the module's form before the start-up
extern QString gStDireccionIP;
extern QString gStMotor;
extern QString gStBaseDatos;
extern QString gStServidorBD;
// A window of the suite's task manager; nothing in this module sets it.
extern quintptr gHnAdmonTareas;
