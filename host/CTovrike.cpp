#include "CTovrike.h"

#include "dane/DTovrike.h"
#include "dane/RTovrikC.h"
#include "dane/RTovrikN.h"
#include "dane/RTovrikNCiudad.h"
#include "dane/UTovrike.h"
#include "framework/DLLUFORM.h"
#include "framework/SessionValues.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"

#include <type_traits>

namespace {

// The identities under which the module's application server is registered.
constexpr char16_t kServerGUID[] = u"{6B1F3C52-9A4E-4D2B-8C71-3E5A9F0D2B64}";
constexpr char16_t kServerName[] = u"ZorvanServer.RDMZorvan";
constexpr char16_t kServerGUIDNet[] = u"{D4A7E1B9-52C3-4F86-A0E2-7B9C1D3F5A08}";
constexpr char16_t kServerNameNet[] = u"ZorvanServerNet.RDMZorvanNet";
constexpr char16_t kPublicKeyToken[] = u"3f9a7c1e5b2d8046";

QString constantText(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The DANE parameter form: what the load hands back and the resizes act on.
TfrmFormaReporte *gFrmPrincipal = nullptr;

// The application creates and owns the form or data module. A form's start-up, which runs inside
// its creation, already finds it in the reference. When the construction fails the reference
// stays null and the failure goes on to the caller.
template <class Component>
void CreateForm(Component *&reference)
{
    reference = nullptr;
    if constexpr (std::is_base_of_v<TForm, Component>) {
        TForm::CreateInto(reference, &Application());
    } else {
        reference = new Component(&Application());
        Application().addComponent(reference);
    }
}

void CrearFormas()
{
    CreateForm(DtmTovrike);
    CreateForm(RptTovrikC);
    CreateForm(RptTovrikN);
    CreateForm(RptTovrikNCiudad);
    CreateForm(Captura);
    // Shown as it is created: its start-up runs inside this call.
    CreateForm(FrmTovrike);
    gFrmPrincipal = FrmTovrike;
}

template <class Component>
void freeComponent(Component *&reference)
{
    if (!reference)
        return;
    if constexpr (std::is_base_of_v<TForm, Component>)
        reference->Free();
    else
        delete reference;
    reference = nullptr;
}

// Splits the host's filter in place: its tokens go to gLstFiltro, then the first token that
// starts with "AND" (any letter case) leaves the list and becomes the filter, which is empty
// when there is none. Positions are plain indexes, so a text of any length is walked whole.
void SepararFiltro(QString &filtro)
{
    gLstFiltro.Clear();
    while (!Trim(filtro).isEmpty()) {
        QString token;
        const QString trimmed = Trim(filtro); // the text changes only once the token is taken
        for (qsizetype i = 0; i < filtro.size(); ++i) {
            const QChar character = filtro.at(i);
            if (character != u' ' && character != u'"')
                token += character;
            if (character == u' ' || Trim(token) == trimmed) {
                gLstFiltro.Add(Trim(token));
                const qsizetype at = filtro.indexOf(token);
                if (at >= 0)
                    filtro.remove(at, token.size());
                filtro = Trim(filtro);
                break;
            }
            if (character == u'"') {
                filtro.remove(0, 1);
                const qsizetype quote = filtro.indexOf(u'"');
                gLstFiltro.Add(Trim(quote >= 0 ? filtro.left(quote) : QString()));
                if (quote >= 0)
                    filtro = filtro.mid(quote + 1);
                filtro = Trim(filtro);
                break;
            }
        }
    }
    for (int i = gLstFiltro.Count() - 1; i >= 0; --i) {
        if (UpperCase(gLstFiltro[i]).startsWith(QLatin1String("AND"))) {
            filtro = gLstFiltro[i];
            gLstFiltro.Delete(i);
        }
    }
}

struct HostArguments
{
    QString protocolo, datoLogin1, servidor, usuario, datoMenu, permisos, filtro, versionFecha;
};

quintptr load(const HostArguments &arguments)
{
    gStServidor = arguments.servidor;
    gStUsuarioMenu = arguments.usuario;
    gStDatoMenu = arguments.datoMenu;
    gStPermisos = arguments.permisos;
    gStFiltro = arguments.filtro;
    gStDatoLogin1 = arguments.datoLogin1;
    if (!Trim(gStFiltro).isEmpty())
        SepararFiltro(gStFiltro);
    gStProtocolo = arguments.protocolo;

    gStServerGUID = constantText(kServerGUID);
    gStServerName = constantText(kServerName);
    gStServerGUIDNet = constantText(kServerGUIDNet);
    gStServerNameNet = constantText(kServerNameNet);
    gStPublicKeyToken = constantText(kPublicKeyToken);

    // Without a ";" the whole text is the version and the date is empty.
    const qsizetype separator = arguments.versionFecha.indexOf(u';');
    gStVersionMenu = separator >= 0 ? arguments.versionFecha.left(separator) : arguments.versionFecha;
    gStFechaMenu = separator >= 0 ? arguments.versionFecha.mid(separator + 1) : QString();

    CrearFormas();
    return gFrmPrincipal->Handle();
}

void storeBstr(BSTR *result, const char16_t *constant)
{
    SysFreeString(*result);
    *result = SysAllocString(constant);
}

const char16_t *storePointer(const char16_t **result, const char16_t *constant)
{
    // The result alone serves a caller without a variable.
    if (result)
        *result = constant;
    return constant;
}

} // namespace

quintptr ZulLoadDll(int32_t, BSTR protocol, BSTR loginValue0, BSTR server, BSTR user, BSTR menuValue,
                    BSTR permissions, BSTR filter, BSTR versionAndDate)
{
    return load({bstrToString(protocol), bstrToString(loginValue0), bstrToString(server), bstrToString(user),
                 bstrToString(menuValue), bstrToString(permissions), bstrToString(filter),
                 bstrToString(versionAndDate)});
}

quintptr ZulLoadDllW(int32_t, const char16_t *protocol, const char16_t *loginValue0, const char16_t *server,
                     const char16_t *user, const char16_t *menuValue, const char16_t *permissions,
                     const char16_t *filter, const char16_t *versionAndDate)
{
    return load({wideToString(protocol), wideToString(loginValue0), wideToString(server), wideToString(user),
                 wideToString(menuValue), wideToString(permissions), wideToString(filter),
                 wideToString(versionAndDate)});
}

void ZulUnLoadDll()
{
    if (FrmTovrike) {
        FrmTovrike->Close();
        gFrmPrincipal = nullptr;
        freeComponent(FrmTovrike);
    }
    freeComponent(Captura);
    freeComponent(RptTovrikC);
    freeComponent(RptTovrikN);
    freeComponent(RptTovrikNCiudad);
    freeComponent(DtmTovrike);
}

void getServerGuidNet(BSTR *result)
{
    storeBstr(result, kServerGUIDNet);
}

void getServerNameNet(BSTR *result)
{
    storeBstr(result, kServerNameNet);
}

void getServerPublicT(BSTR *result)
{
    storeBstr(result, kPublicKeyToken);
}

const char16_t *getServerGuidNetW(const char16_t **result)
{
    return storePointer(result, kServerGUIDNet);
}

const char16_t *getServerNameNetW(const char16_t **result)
{
    return storePointer(result, kServerNameNet);
}

const char16_t *getServerPublicTW(const char16_t **result)
{
    return storePointer(result, kPublicKeyToken);
}

void CambiarAltura(int32_t Alto)
{
    if (gFrmPrincipal)
        gFrmPrincipal->CambiarAltura(Alto);
}

void CambiarTamano(int32_t Alto, int32_t Ancho)
{
    if (gFrmPrincipal)
        gFrmPrincipal->CambiarTamano(Alto, Ancho);
}

void CambiarTamanoW(const char16_t *Alto, const char16_t *Ancho)
{
    // Both texts are converted before anything changes.
    const int32_t alto = StrToInt(wideToString(Alto));
    const int32_t ancho = StrToInt(wideToString(Ancho));
    CambiarTamano(alto, ancho);
}
