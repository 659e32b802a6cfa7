#include "plugin_tab_dialog.h"

#include "prompt.h"

#include <QWidget>

PluginTabDialog::PluginTabDialog(ScribPluginDialog *dialog, QString pluginPath)
    : m_dialog(dialog)
    , m_path(std::move(pluginPath))
{
}

PluginTabDialog::~PluginTabDialog()
{
    DestroyWindow();
    if (m_dialog->release) {
        try {
            m_dialog->release(m_dialog->context);
        } catch (...) {
            // Nothing more to do with a plug-in that fails on its way out.
        }
    }
}

void PluginTabDialog::Fail(const char *entry)
{
    // One message per plug-in page; afterwards the page stays empty.
    if (m_failed)
        return;
    m_failed = true;
    ShowMessage(QStringLiteral("Scrib plugin error"),
        QStringLiteral("%1: the tab page's %2 failed").arg(m_path, QString::fromLatin1(entry)));
}

QWidget *PluginTabDialog::MakeWindow(QWidget *parent)
{
    void *made = nullptr;
    if (!m_failed) {
        try {
            made = m_dialog->create(m_dialog->context, parent);
        } catch (...) {
            made = nullptr;
            Fail("create");
        }
    }
    if (made)
        return static_cast<QWidget *>(made);
    // A page the plug-in could not make is an empty page, so the tab host stays consistent.
    return new QWidget(parent);
}

bool PluginTabDialog::CanClose()
{
    if (!m_dialog->canClose || m_failed)
        return true;
    try {
        return m_dialog->canClose(m_dialog->context) != 0;
    } catch (...) {
        Fail("canClose");
        return true;
    }
}
