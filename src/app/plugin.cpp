/*
 * Loads a plug-in library, resolves its entry points and guards the calls into it. Exceptions from
 * the tab entry points become PluginError for the caller, while a failure during a notification is
 * reported by message box and ends further notifications to that plug-in. A notification carries
 * plain C views of the current result that last only for the call. The list owns the plug-ins, and
 * destroying one unloads its library.
 */
#include "plugin.h"

#include "current_results.h"
#include "prompt.h"
#include "result_row.h"

#include "publication.h"
#include "rec.h"
#include "rec_search.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstring>
#include <string>

namespace {
QString PluginCaption()
{
    return QStringLiteral("Scrib plugin error");
}

void ReportPluginFailure(const QString &message)
{
    // Shown after the broadcast that met the failure, so the box does not run inside it.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // The lambda holds its own copy of the message, because it runs later from the event loop,
        // when the caller's string is gone.
        QMetaObject::invokeMethod(
            app, [message] { ShowMessage(PluginCaption(), message); }, Qt::QueuedConnection);
    } else {
        ShowMessage(PluginCaption(), message);
    }
}

// The plain views of a publication and a record that a plug-in sees; the strings they point
// to live here, so the views are valid as long as this object.
struct ResultView {
    ScribPublication publication {};
    ScribRecord record {};
    std::string pages;
    std::string citation;

    // The record points into this object's own strings, so a copied or moved view would still
    // point at the old one; Notify() therefore builds it in place.
    ResultView(Publication &pub, const Rec &rec)
    {
        publication.shortName = pub.ShortName().c_str();
        publication.title = pub.Title().c_str();
        publication.publisher = pub.Publisher().c_str();
        const ResultRowTexts cells = ResultRowCells(pub, rec);
        pages = cells[kPagesColumn];
        citation = CitationLine(cells);
        while (!citation.empty() && (citation.back() == '\n' || citation.back() == '\r'))
            citation.pop_back();
        record.number = rec.Number();
        record.title = rec.Title().c_str();
        record.column = rec.Column().c_str();
        record.authorLastName = rec.LastName().c_str();
        record.authorFirstName = rec.FirstName().c_str();
        record.callSign = rec.CallSign().c_str();
        record.keywords = rec.Keywords().c_str();
        record.startPage = rec.StartPageText().c_str();
        record.pageList = rec.PageListText().c_str();
        record.startPageNumber = rec.StartPageNumber();
        record.pageListNumber = rec.PageListNumber();
        record.year = rec.Year();
        record.month = rec.Month();
        record.monthName = rec.MonthName().c_str();
        record.recordOffset = rec.RecordOffset();
        // Taken only after the trimming above, because changing a string can invalidate its
        // c_str().
        record.pagesText = pages.c_str();
        record.citation = citation.c_str();
    }
};
} // namespace

Plugin::Plugin(const QString &path)
    : m_path(path)
    , m_library(path)
{
    // A constructor that throws never reaches the destructor, and QLibrary does not unload by
    // itself, so the failures after a successful load unload explicitly.
    if (!m_library.load())
        throw PluginError(m_library.errorString().toStdString());
    // The symbol only marks the library as a plug-in; it is looked up here but not called.
    if (!m_library.resolve("PluginName")) {
        m_library.unload();
        throw PluginError("Not an Scrib DLL: " + path.toStdString());
    }
    // This export is optional: without it the version comparison is skipped.
    if (auto version = reinterpret_cast<ScribPluginSdkVersionFn>(m_library.resolve("PluginSdkVersion"))) {
        int built = 0;
        try {
            built = version();
        } catch (...) {
            m_library.unload();
            throw PluginError(Failed("PluginSdkVersion", nullptr).toStdString());
        }
        if (built != SCRIB_PLUGIN_SDK_VERSION) {
            m_library.unload();
            throw PluginError(QStringLiteral("%1: built for plug-in SDK version %2; this Scrib takes version %3")
                                  .arg(path)
                                  .arg(built)
                                  .arg(SCRIB_PLUGIN_SDK_VERSION)
                                  .toStdString());
        }
    }
    // These three may be missing too. resolve() then gives null, which the methods test before
    // calling.
    m_dialogName = reinterpret_cast<ScribPluginDialogNameFn>(m_library.resolve("PluginDialogName"));
    m_dialog = reinterpret_cast<ScribPluginDialogFn>(m_library.resolve("PluginDialog"));
    m_headsUp = reinterpret_cast<ScribPluginHeadsUpActionFn>(m_library.resolve("PluginHeadsUpAction"));
}

Plugin::~Plugin()
{
    // Code and static data of the library may be gone after this, so no widget, dialog or pointer
    // from the plug-in may still be in use.
    m_library.unload();
}

// For path "/p/a.so", entry "PluginDialog" and what "boom" the text is "/p/a.so: PluginDialog
// failed (boom)"; a null or empty what drops the brackets.
QString Plugin::Failed(const char *entry, const char *what)
{
    QString text = QStringLiteral("%1: %2 failed").arg(m_path, QString::fromLatin1(entry));
    if (what && *what)
        text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(what));
    return text;
}

std::optional<QString> Plugin::DialogName()
{
    if (!m_dialogName)
        return std::nullopt;
    const char *text = nullptr;
    try {
        text = m_dialogName();
    } catch (const std::exception &e) {
        throw PluginError(Failed("PluginDialogName", e.what()).toStdString());
    } catch (...) {
        throw PluginError(Failed("PluginDialogName", nullptr).toStdString());
    }
    if (!text)
        return std::nullopt;
    // Reads at most 256 bytes, so a text without a terminator is not followed further. A length of
    // 255 passes; 256 means too long.
    const std::size_t length = strnlen(text, kMaxDialogName + 1);
    if (length > kMaxDialogName)
        throw PluginError(QStringLiteral("%1: the tab name is longer than %2 characters")
                              .arg(m_path)
                              .arg(kMaxDialogName)
                              .toStdString());
    if (length == 0)
        return std::nullopt;
    // The characters are copied, so the name no longer depends on the plug-in's memory.
    return QString::fromLatin1(text, static_cast<qsizetype>(length));
}

ScribPluginDialog *Plugin::Dialog(const ScribHost &host)
{
    if (!m_dialog)
        return nullptr;
    ScribPluginDialog *dialog = nullptr;
    try {
        dialog = m_dialog(&host);
    } catch (const std::exception &e) {
        throw PluginError(Failed("PluginDialog", e.what()).toStdString());
    } catch (...) {
        throw PluginError(Failed("PluginDialog", nullptr).toStdString());
    }
    // Refused here because PluginTabDialog calls create without testing it, unlike release and
    // canClose.
    if (dialog && !dialog->create)
        throw PluginError(QStringLiteral("%1: the tab page has no create function").arg(m_path).toStdString());
    return dialog;
}

void Plugin::Notify(int code)
{
    if (!m_headsUp)
        return;
    // Declared outside the lookup so that it outlives the view, which is built from it.
    Rec rec;
    Publication *publication = nullptr;
    if (RecSearch *search = CurrentSearch()) {
        try {
            publication = search->Current(rec);
        } catch (const std::exception &) {
            publication = nullptr; // a record that cannot be read: the plug-in hears no result
        }
    }
    std::optional<ResultView> view;
    try {
        // The view reads the publication's names and builds texts: what throws there is the
        // plug-in call's failure too, never the broadcast's.
        if (publication)
            view.emplace(*publication, rec);
        // Both pointers are set or both are null; the code is passed on even without a current
        // result.
        m_headsUp(code, view ? &view->publication : nullptr, view ? &view->record : nullptr);
    } catch (const std::exception &e) {
        // Clearing the pointer makes later notifications return at the top, so the failure is
        // reported once.
        m_headsUp = nullptr;
        ReportPluginFailure(Failed("PluginHeadsUpAction", e.what()) + QStringLiteral("; it is not called again"));
    } catch (...) {
        m_headsUp = nullptr;
        ReportPluginFailure(Failed("PluginHeadsUpAction", nullptr) + QStringLiteral("; it is not called again"));
    }
}

void PluginList::Add(std::unique_ptr<Plugin> plugin)
{
    // Inserting at the front keeps the newest first: adding A, then B gives B, A.
    m_plugins.insert(m_plugins.begin(), std::move(plugin));
}

void PluginList::Clear()
{
    // Erasing from the front fixes the unloading order, which vector::clear() does not promise.
    while (!m_plugins.empty())
        m_plugins.erase(m_plugins.begin());
}

PluginList &Plugins()
{
    // Created on the first call and shared by all callers.
    static PluginList list;
    return list;
}
