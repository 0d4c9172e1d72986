/*
 * Wraps one byte stream in a compound document built in memory with libgsf. Data flows from the
 * child stream through the container into the memory output, and a failure at a checked step
 * raises an Exception with the library's message.
 */
#include "CompoundDocument_p.h"

#include "platform/rtl/Exceptions.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

#include <memory>

namespace {

struct GObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// The message belongs to the output, so it is copied into the exception while the caller still
// holds that output.
[[noreturn]] void raiseOutputError(GsfOutput *output)
{
    const GError *error = gsf_output_error(output);
    throw Exception(QStringLiteral("The spreadsheet container could not be built: %1")
                        .arg(error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error")));
}

} // namespace

QByteArray makeCompoundDocument(const QString &streamName, const QByteArray &stream)
{
    // Declared from sink to child, so that destruction runs the other way and releases the child
    // first.
    GObjectPtr<GsfOutput> memory(gsf_output_memory_new());
    GObjectPtr<GsfOutfile> container(gsf_outfile_msole_new(memory.get()));
    GObjectPtr<GsfOutput> child(
        gsf_outfile_new_child(container.get(), streamName.toUtf8().constData(), FALSE));
    if (!child)
        raiseOutputError(GSF_OUTPUT(container.get()));
    if (!gsf_output_write(child.get(), gsize(stream.size()),
                          reinterpret_cast<const guint8 *>(stream.constData()))
        || !gsf_output_close(child.get()))
        raiseOutputError(child.get());
    if (!gsf_output_close(GSF_OUTPUT(container.get())))
        raiseOutputError(GSF_OUTPUT(container.get()));

    GsfOutputMemory *bytes = GSF_OUTPUT_MEMORY(memory.get());
    // The bytes belong to the memory output, which is released on return, so the result takes a
    // deep copy.
    return QByteArray(reinterpret_cast<const char *>(gsf_output_memory_get_bytes(bytes)),
                      qsizetype(gsf_output_size(memory.get())));
}
