#include "scrib_main.h"

#include "command_ids.h"
#include "plugin.h"
#include "plugin_tabs.h"
#include "program_directories.h"
#include "scrib_app.h"
#include "scrib_window.h"
#include "sdi_dec_frame.h"
#include "view_command.h"

#include "catalogue.h"
#include "cd_drive_list.h"
#include "cd_list.h"
#include "change_watch.h"
#include "config_paths.h"
#include "drive_list_rule.h"
#include "help_topics.h"
#include "help_window.h"
#include "ini_registry.h"
#include "message_box_prompt.h"
#include "page.h"
#include "page_state.h"
#include "prompt.h"
#include "registry_values.h"
#include "resources.h"
#include "scrib_version.h"
#include "single_instance.h"
#include "system_volumes.h"
#include "tiff_warning_handler.h"
#include "volume_watcher.h"
#include "word_root_table.h"
#include "xmsg.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <string_view>

namespace {
// Disc image files from --disc and from the "Images" setting (";"-separated).
QStringList DiscImagesToUse(const CommandLine &commandLine, const Registry &registry)
{
    QStringList images;
    for (const std::string &image : commandLine.discImages)
        images << QFileInfo(QString::fromStdString(image)).absoluteFilePath();
    const QString setting = registry.ReadSetting(RegistryValues::kImages).value_or(QString());
    for (const std::string &image : ImagesOfSetting(setting.toStdString()))
        images << QString::fromStdString(image);
    return images;
}

const char *ScribUsage()
{
    return "Usage: scrib [--db DIR] [--disc IMAGE]... [PAGEFILE]\n"
           "       scrib --version | --help\n"
           "Shows the magazine archive of DIR (default: $SCRIB_DB_DIR, else db/ beside the program\n"
           "or the installed share/scrib/db): search the catalogue, read the scanned pages.\n"
           "  --db DIR        read the catalogue from DIR\n"
           "  --disc IMAGE    an ISO 9660 or UDF disc image that counts as a drive (repeatable;\n"
           "                  an .iso given as PAGEFILE counts too)\n"
           "  PAGEFILE        a page image (TIFF or JPEG) to open\n"
           "  --version       print the version and exit\n"
           "  --help          print this text and exit\n"
           "Only one copy runs per desktop session: a second start hands PAGEFILE to it.\n";
}

QString Fatal()
{
    return QStringLiteral("Scrib Fatal Error");
}
} // namespace

int ScribMain(int argc, char **argv)
{
    // --version and --help need no display: answered before Qt starts.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--version") {
            std::printf("%s\n", ScribVersionLine().c_str());
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            std::fputs(ScribUsage(), stdout);
            return 0;
        }
    }

    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral(SCRIB_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(SCRIB_PRODUCT_VERSION));

    // The command line is read first (no file is touched) so a page file can be handed over.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    const CommandLine commandLine = ParseCommandLine(arguments);
    std::optional<QString> pageFile;
    if (commandLine.pageFile)
        pageFile = QFileInfo(QString::fromStdString(*commandLine.pageFile)).absoluteFilePath();

    // 1. Single copy: hand over to a running one before any setting or disc is touched.
    SingleInstance instance;
    SingleInstance::HandOver handOver = instance.HandOverToRunningCopy(pageFile);
    if (handOver == SingleInstance::HandOver::NoRunningCopy && !instance.Listen())
        handOver = instance.HandOverToRunningCopy(pageFile); // another copy started in between
    if (handOver == SingleInstance::HandOver::Taken)
        return 0;
    if (handOver == SingleInstance::HandOver::NotTaken) {
        std::fprintf(stderr, "scrib: %s\n", qPrintable(instance.ErrorText()));
        return 4;
    }
    // Listening may fail for other reasons (no runtime directory); the program runs anyway.

    MessageBoxPrompt prompt;
    const ScopedAppPrompt installedPrompt(prompt); // uninstalled on every return below
    // The word-root table that cannot be held in memory says so in a "Scrib" box.
    WordRootTable::Instance().SetWarningHandler(
        [](const std::string &text) { ShowScribWarning(QString::fromStdString(text)); });
    IniRegistry registry(ConfigDirectory());
    const QString programDir = QCoreApplication::applicationDirPath();

    // 2. CD-ROM drives.
    VolumeSources sources = DefaultVolumeSources(programDir);
    sources.discImages = DiscImagesToUse(commandLine, registry);
    SystemVolumes volumes(sources);
    BuildCdDriveList(registry, volumes);

    // 3. Paths.
    if (commandLine.error) {
        ShowMessage(Fatal(), QString::fromStdString(*commandLine.error), PromptButtons::Ok, PromptIcon::Error);
        return 2;
    }
    std::optional<std::string> dbEnv;
    if (qEnvironmentVariableIsSet("SCRIB_DB_DIR"))
        dbEnv = qEnvironmentVariable("SCRIB_DB_DIR").toStdString();
    const ProgramDirectories dirs = ChooseDirectories(programDir.toStdString(), commandLine, dbEnv,
        [](const std::string &p) { return QFileInfo(QString::fromStdString(p)).isDir(); });

    // 4. Publications, each with the discs its owner has. The database folder is watched, so
    // that each search finds a file replaced since the last one without asking for every file.
    ChangeWatch::Instance().Enable();
    if (OpenCatalogue(dirs.database) == 0) {
        ShowMessage(
            Fatal(), QString::fromStdString(NoDataFilesMessage(dirs.database)), PromptButtons::Ok, PromptIcon::Error);
        return 1;
    }
    try {
        for (auto &pub : Catalogue::Instance())
            CDList::Create(*pub, registry);
    } catch (const std::exception &e) {
        // A master file that cannot be opened or fails its header check ends the program.
        ShowMessage(Fatal(), QString::fromUtf8(e.what()), PromptButtons::Ok, PromptIcon::Error);
        return 3;
    }

    // 5. Plug-ins, before any window, so they hear each notification after the views.
    LoadPlugins(QString::fromStdString(dirs.plugins), Plugins());

    // 6. Imaging library: page-file warnings are dropped.
    InstallSilentTiffWarningHandler();

    // 7. View default.
    SetViewCommand(Cmd::DefaultViewCommand);

    InitScribResources();
    InitHelpResources();
    auto help = std::make_unique<HelpWindow>();
    SetAppHelp(help.get());

    // 8. Run.
    auto app = std::make_unique<TScribApp>(registry, &volumes);
    TSDIDecFrame *frame = app->InitMainWindow();
    QObject::connect(&instance, &SingleInstance::ShowRequested, frame, [frame] {
        frame->showNormal();
        frame->raise();
        frame->activateWindow();
    });
    // A page file from the command line, or from a second copy, opens through the page state:
    // as the page of its issue when it is one, else on its own.
    PageState *pages = app->Pages();
    QObject::connect(
        &instance, &SingleInstance::OpenRequested, frame, [pages](const QString &path) { pages->ShowPageFile(path); });
    if (pageFile)
        QMetaObject::invokeMethod(
            frame, [pages, path = *pageFile] { pages->ShowPageFile(path); }, Qt::QueuedConnection);
    VolumeWatcher watcher(volumes, sources.mountInfoPath, sources.discFolderBases);
    QObject::connect(&watcher, &VolumeWatcher::RootsChanged, app.get(), &TScribApp::OnVolumesChanged);
    if (qEnvironmentVariableIntValue("SCRIB_QUIT_AFTER_SHOW") != 0)
        app->SetQuitAfterFirstPaint(true); // start-up measurements
    const int result = app->Run();

    // 9. Tear-down: disk lists, the page on screen, the application, and only then the
    // plug-ins: their code must stay loaded until every window that may hold one of their
    // widgets is gone.
    DeleteAllDiskLists();
    CurrentPage.reset();
    app.reset();
    Plugins().Clear();
    SetAppHelp(nullptr);
    help.reset();
    return result;
}
