#include "app/KeluApp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <cstdio>

#include "app/KeluEditorVetra.h"
#include "app/config/KeluConfig.h"
#include "app/core/Pages.h"
#include "app/core/StatusTexts.h"
#include "settings/SettingsPaths.h"

namespace kelu {

KeluApp::KeluApp() {
  QApplication::setApplicationName(QStringLiteral("KeluEditorVetra"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(kAppTitle));
  // Every text the user reads is Japanese, the file dialogs' too.
  if (qtTexts_.load(QStringLiteral("qtbase_ja"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qtTexts_);
  }
  window_ = std::make_unique<Tfm_KeluEditor>();
  config_ = new Tfm_Config(window_.get());
  window_->SetConfig(config_);
}

KeluApp::~KeluApp() = default;

int KeluApp::Start(const std::vector<std::string>& args) {
  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  const TSettingsLocation location = ResolveSettingsLocation(program, args);
  if (!location.error.empty()) {
    std::fprintf(stderr, "kelu-editor-vetra: %s\n", location.error.c_str());
    return 2;
  }
  config_->SetProgramPath(program);
  config_->LoadSettings(location.iniPath);

  // The window comes first, with a page, so that the user sees it at once;
  // the files are read after it is painted.
  const std::string cwd = CurrentDirectory();
  QStringList files;
  for (const std::string& file : location.files) {
    files << QString::fromStdString(FullPath(file, cwd));
  }
  if (files.isEmpty()) {
    window_->FileNewExecute();
    window_->show();
    return 0;
  }
  window_->show();
  QCoreApplication::processEvents();
  window_->OpenFiles(files);
  return 0;
}

void KeluApp::OpenFiles(const QStringList& absolutePaths) { window_->OpenFiles(absolutePaths); }

void KeluApp::ActivateWindow() { window_->ActivateWindow(); }

}  // namespace kelu
