// The main window under test: a settings file in a temporary folder, page
// texts in UTF-8, and message boxes answered from the test.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <memory>
#include <string>

#include "app/KeluEditorVetra.h"
#include "app/config/KeluConfig.h"
#include "base/TextCodec.h"
#include "editor/ex/EditorEx.h"
#include "tests/app/TestDir.h"

namespace kelu::testing {

inline std::string Sjis(const std::string& utf8) { return TTextCodec(false).FromUtf8(utf8); }
inline std::string Utf8(const std::string& sjis) { return TTextCodec(false).ToUtf8(sjis); }

// Answers the message boxes the window shows, in order, and keeps their
// texts. A box with no answer left is cancelled (Escape), and counted.
class TBoxDriver : public QObject {
 public:
  TBoxDriver() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
  }
  void Answer(QMessageBox::StandardButton button) { answers_.push_back(button); }
  const QStringList& Texts() const { return texts_; }
  QString Last() const { return texts_.isEmpty() ? QString() : texts_.back(); }
  int Unexpected() const { return unexpected_; }
  bool Done() const { return answers_.empty(); }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == answered_) return;
    answered_ = box;
    texts_ << box->text();
    QMessageBox::StandardButton button = QMessageBox::Cancel;
    if (!answers_.empty()) {
      button = answers_.front();
      answers_.pop_front();
    } else {
      ++unexpected_;
    }
    QAbstractButton* b = box->button(button);
    if (!b) b = box->button(QMessageBox::Ok);
    if (b) {
      b->click();
    } else {
      box->reject();
    }
  }

  QTimer timer_;
  std::deque<QMessageBox::StandardButton> answers_;
  QStringList texts_;
  QPointer<QMessageBox> answered_;
  int unexpected_ = 0;
};

struct TWindowFixture {
  TTestDir dir;
  Tfm_KeluEditor window;
  Tfm_Config* config = new Tfm_Config(&window);
  TBoxDriver boxes;
  int saveAsCalls = 0;
  std::optional<TSaveAsChoice> saveAsAnswer;
  TSaveAsChoice saveAsPreset;

  TWindowFixture() {
    config->MessageProc = [](QMessageBox::Icon, const QString&) {};
    config->LoadSettings(dir.File("KeluEditorVetra.ini"));
    window.SetConfig(config);
    window.SaveAsDialogProc = [this](const TSaveAsChoice& preset) {
      ++saveAsCalls;
      saveAsPreset = preset;
      return saveAsAnswer;
    };
  }

  TEditorEx& Page(int i) { return *window.PageEditor(i); }
  TEditorEx& Current() { return *window.CurrentEditor(); }
  std::string Text(int i) { return Utf8(Page(i).Lines().GetTextStr()); }
  void SetText(int i, const std::string& utf8) {
    Page(i).Lines().SetTextStr(Sjis(utf8));
    Page(i).SetModified(true);
  }
  // Types at the caret as a user would.
  void Type(int i, const std::string& utf8) {
    Page(i).SetSelText(Sjis(utf8));
  }
  std::string Open(const std::string& name, const std::string& bytes) {
    const std::string path = dir.Write(name, bytes);
    window.OpenFile(path);
    return path;
  }
  QString Panel(int panel) {
    window.UpdateActions();
    return window.PanelText(panel);
  }
  // Runs the events waiting now (the idle update, deferred drops).
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

}  // namespace kelu::testing
