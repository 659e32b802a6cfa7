/*
 * scrib_plugin.h: the whole contract between Scrib and a plug-in.
 *
 * A plug-in is a shared library (*.so) in Scrib's plug-in directory. Scrib loads every one at
 * start-up, in case-insensitive name order, and looks up these exports by their plain C names:
 *
 *   PluginName           required; its presence marks the library as a Scrib plug-in (never called)
 *   PluginSdkVersion     recommended; the SDK version the plug-in was built against
 *   PluginDialogName     optional; the text of the plug-in's tab, or NULL for no tab
 *   PluginDialog         optional; the plug-in's tab page, asked for once after a tab name
 *   PluginHeadsUpAction  optional; hears every result-list notification with the current result
 *
 * Everything here is plain C, so the contract needs no C++ ABI. A tab page is a Qt widget, so a
 * plug-in with a tab links the same Qt 6 as Scrib; it sees the widget only as `void *`.
 *
 * Texts are zero-terminated 8-bit text as the database holds it (ISO 8859-1). Pointers Scrib
 * hands over are valid only during the call that receives them; copy what you keep.
 *
 * Every call comes on Scrib's one GUI thread. A plug-in must not let a C++ exception leave an
 * entry point; Scrib catches one anyway, reports it once and stops calling that plug-in.
 */
#ifndef SCRIB_PLUGIN_H
#define SCRIB_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header. A plug-in that reports another version is not loaded. A
 * plug-in without PluginSdkVersion is taken as version 1. */
#define SCRIB_PLUGIN_SDK_VERSION 1

#if defined(__GNUC__)
#define SCRIB_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define SCRIB_PLUGIN_EXPORT
#endif

/* Notification codes passed to PluginHeadsUpAction (several may be or-ed, e.g. 66). */
enum {
    SCRIB_NOTIFY_NEW_RESULT_SET = 1, /* a new search made a new result set current */
    SCRIB_NOTIFY_CURRENT_CHANGED = 2, /* the current result changed */
    SCRIB_NOTIFY_VOLUME_CHANGED = 8, /* a disc arrived in or left a drive */
    SCRIB_NOTIFY_BROWSE_REQUEST = 16, /* an issue was chosen in the browse tree */
    SCRIB_NOTIFY_DISCS_CHANGED = 32, /* the discs marked as owned changed */
    SCRIB_NOTIFY_ORDER_CHANGED = 64, /* the results were sorted (only with 2) */
    SCRIB_NOTIFY_OPEN_CURRENT = 128 /* the user asked to open the current result's pages */
};

/* A publication (one magazine title) as a plug-in sees it. */
typedef struct ScribPublication {
    const char *shortName; /* e.g. "MAG" */
    const char *title; /* e.g. "Monthly Magazine" */
    const char *publisher; /* the publisher's name as the footer of a printout gives it */
} ScribPublication;

/* One article record: every field of the record, as the catalogue holds it. */
typedef struct ScribRecord {
    long number; /* the record number */
    const char *title; /* may be empty; the column name stands in then */
    const char *column; /* the regular column, or empty */
    const char *authorLastName;
    const char *authorFirstName;
    const char *callSign;
    const char *keywords;
    const char *startPage; /* the first page's label text, e.g. "45" or "C2" */
    const char *pageList; /* the page list text, e.g. "48" or "12-14, 20" */
    int startPageNumber; /* the number in startPage ("C2": 2), 0 without digits */
    int pageListNumber; /* the number in pageList, 0 without digits */
    int year; /* e.g. 1995 */
    int month; /* 1..12, or another number for special issues */
    const char *monthName; /* "March", or the number in decimal */
    long recordOffset; /* the record's place in its master file */
    const char *pagesText; /* the pages as the results list shows them, e.g. "45-48" or "12-14, 20" */
    const char *citation; /* the citation line Scrib copies for this result (no line end) */
} ScribRecord;

/* What Scrib offers the plug-in when it asks for the tab page. */
typedef struct ScribHost {
    int sdkVersion; /* SCRIB_PLUGIN_SDK_VERSION of the running Scrib */
    void *pane; /* the navigator pane (a QWidget *), for reference only */
    /* Shows `text` (UTF-8) as the message in Scrib's status bar. */
    void (*setStatusText)(const char *text);
} ScribHost;

/* A tab page. The plug-in owns this object; Scrib calls `release` once when it no longer needs
 * it (at the end of the program, before the library is unloaded). */
typedef struct ScribPluginDialog {
    void *context; /* passed back to every function below */
    /* Makes the page's window as a child of `parent` (a QWidget *) and returns it (a QWidget *),
     * or NULL when it cannot. Scrib owns the window: it shows, measures, hides and destroys it,
     * and asks for a new one each time the tab is selected again. Required. */
    void *(*create)(void *context, void *parent);
    /* May the window go now (the user leaves the tab)? Non-zero: yes. NULL: always yes. */
    int (*canClose)(void *context);
    /* Scrib is done with the page. NULL: nothing to release. */
    void (*release)(void *context);
} ScribPluginDialog;

/* The entry points, for plug-ins to declare and define (with SCRIB_PLUGIN_EXPORT). */
typedef const char *(*ScribPluginNameFn)(void);
typedef int (*ScribPluginSdkVersionFn)(void);
typedef const char *(*ScribPluginDialogNameFn)(void);
typedef ScribPluginDialog *(*ScribPluginDialogFn)(const ScribHost *host);
typedef void (*ScribPluginHeadsUpActionFn)(int code, const ScribPublication *publication, const ScribRecord *record);

SCRIB_PLUGIN_EXPORT const char *PluginName(void);
SCRIB_PLUGIN_EXPORT int PluginSdkVersion(void);
SCRIB_PLUGIN_EXPORT const char *PluginDialogName(void);
SCRIB_PLUGIN_EXPORT ScribPluginDialog *PluginDialog(const ScribHost *host);
SCRIB_PLUGIN_EXPORT void PluginHeadsUpAction(int code, const ScribPublication *publication, const ScribRecord *record);

#ifdef __cplusplus
}
#endif

#endif /* SCRIB_PLUGIN_H */
