// The Cite plug-in's entry points: it keeps the current result's citation texts as the
// notifications bring them and shows them on its tab page while that page exists.

#include "cite_page.h"

#include "scrib_plugin.h"

#include <QPointer>

namespace {
// The state behind all entry points. The record and citation are kept even while no page exists,
// so a page made later can show the current result at once.
struct CiteState {
    std::optional<CiteRecord> record;
    QString citation;
    // Scrib destroys the page window; QPointer then turns null by itself, so no dangling pointer
    // is left.
    QPointer<CitePage> page;
    ScribPluginDialog dialog {};
};

// Created on first use and kept until the program or library ends.
CiteState &State()
{
    static CiteState state;
    return state;
}

// Texts from Scrib are ISO 8859-1; the formats work in UTF-8.
std::string Text(const char *latin1)
{
    // A null text becomes an empty one, which the formats leave out.
    return latin1 ? QString::fromLatin1(latin1).toStdString() : std::string();
}

void *CreatePage(void *, void *parent)
{
    CiteState &state = State();
    auto *page = new CitePage(static_cast<QWidget *>(parent));
    // Filled before it is returned, as no notification need follow the creation.
    page->Show(MakeCiteTexts(state.record, state.citation));
    state.page = page;
    return page;
}
} // namespace

extern "C" {

SCRIB_PLUGIN_EXPORT const char *PluginName(void)
{
    return "Cite";
}

SCRIB_PLUGIN_EXPORT int PluginSdkVersion(void)
{
    return SCRIB_PLUGIN_SDK_VERSION;
}

SCRIB_PLUGIN_EXPORT const char *PluginDialogName(void)
{
    return "Ci&te";
}

SCRIB_PLUGIN_EXPORT ScribPluginDialog *PluginDialog(const ScribHost *)
{
    // The dialog lives in the static state, so the returned pointer stays valid after the call and
    // there is nothing to release.
    ScribPluginDialog &dialog = State().dialog;
    dialog.context = nullptr;
    dialog.create = &CreatePage;
    dialog.canClose = nullptr;
    dialog.release = nullptr;
    return &dialog;
}

SCRIB_PLUGIN_EXPORT void PluginHeadsUpAction(int, const ScribPublication *publication, const ScribRecord *record)
{
    CiteState &state = State();
    // Without a publication or a record there is nothing to cite, so the old texts are cleared and
    // the page goes empty.
    if (!publication || !record) {
        state.record.reset();
        state.citation.clear();
    } else {
        // Every text is copied, since Scrib's pointers are valid only during this call.
        CiteRecord r;
        r.title = Text(record->title);
        r.authorLastName = Text(record->authorLastName);
        r.authorFirstName = Text(record->authorFirstName);
        r.callSign = Text(record->callSign);
        r.column = Text(record->column);
        r.publication = Text(publication->title);
        r.shortName = Text(publication->shortName);
        r.publisher = Text(publication->publisher);
        r.pages = Text(record->pagesText);
        r.year = record->year;
        r.month = record->month;
        r.monthName = Text(record->monthName);
        r.number = record->number;
        state.record = std::move(r);
        state.citation = QString::fromLatin1(record->citation ? record->citation : "");
    }
    // The state is updated first, so this shows the new result; without a page the texts simply
    // wait in the state.
    if (state.page)
        state.page->Show(MakeCiteTexts(state.record, state.citation));
}

} // extern "C"
