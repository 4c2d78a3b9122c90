/*
 * Holds a fixed description of every action (id, name, caption, shortcut, menu group, hint and
 * icon name), the lists that lay them out in the main menu, toolbar and popups, and the rule that
 * decides which actions are enabled. ActionInfo finds an entry by the numeric value of its id, so
 * the table order must follow TActionId. The layout lists are built once, on their first call.
 * ComputeActionStates depends only on the window snapshot it is given, and the window applies its
 * result.
 */
#include "app/core/Actions.h"

#include "app/core/StatusTexts.h"

namespace kelu {

namespace {

using A = TActionId;

// Entries must stay in TActionId order, since ActionInfo uses the id as the array index.
constexpr std::array<TActionInfo, kActionCount> kActions = {{
    {A::FileNew, "FileNew", "新規作成(&N)", "", "ファイル", "新しいページを作成します。",
     "document-new"},
    {A::FileOpen, "FileOpen", "開く(&O)...", "Ctrl+O", "ファイル", "既存のファイルを開きます。",
     "document-open"},
    {A::FileSave, "FileSave", "上書き保存(&S)", "Ctrl+S", "ファイル",
     "開いているページのファイルを上書き保存します。", "document-save"},
    {A::FileSaveAs, "FileSaveAs", "名前を付けて保存(&A)...", "", "ファイル",
     "開いているページのファイルに対して名前を指定して保存します。", "document-save-as"},
    {A::FileReopen, "FileReopen", "文字コードを指定して開き直す(&R)...", "", "ファイル",
     "開いているページのファイルを、指定した文字コードで読み直します。", "document-revert"},
    {A::KeluPrint, "KeluPrint", "印刷(&P)...", "Ctrl+P", "印刷",
     "開いているページの内容を印刷します。", "document-print"},
    {A::ClosePage, "ClosePage", "このページを閉じる", "", "ファイル", "このページを閉じます。",
     ""},
    {A::PageCloseAll, "PageCloseAll", "すべてのページを閉じる", "", "ファイル",
     "すべてのページを閉じます。", ""},
    {A::EditCopy, "EditCopy", "コピー(&C)", "Ctrl+C", "編集", "選択文字列をコピーします。",
     "edit-copy"},
    {A::EditCut, "EditCut", "切り取り(&T)", "Ctrl+X", "編集", "選択文字列を切り取ります。",
     "edit-cut"},
    {A::EditPaste, "EditPaste", "貼り付け(&P)", "Ctrl+V", "編集",
     "クリップボードの文字列を貼り付けます。", "edit-paste"},
    {A::EditSelectAll, "EditSelectAll", "すべてを選択(&A)", "Ctrl+A", "編集",
     "すべての文字列を選択します。", "edit-select-all"},
    {A::EditK, "EditK", "矩形選択(&K)", "Shift+F1", "編集", "矩形選択を切り替えます。", ""},
    {A::EditUndo, "EditUndo", "元に戻す(&U)", "Ctrl+Z", "編集", "直前の操作を元に戻します。",
     "edit-undo"},
    {A::EditRedo, "EditRedo", "やり直し(&R)", "Ctrl+Shift+Z", "編集",
     "元に戻した操作をやり直します。", "edit-redo"},
    {A::Indent, "Indent", "インデント", "Tab", "編集",
     "選択文字列を半角スペース\nでインデントします。", "format-indent-more"},
    {A::UnIndent, "UnIndent", "アンインデント", "Shift+Tab", "編集",
     "選択文字列をアンインデントします。", "format-indent-less"},
    {A::SpaceDel, "SpaceDel", "全角スペースを半角スペースに変換", "Ctrl+D", "編集",
     "全角スペースを半角スペースに変換します。", "edit-clear"},
    {A::SearchFind, "SearchFind", "検索(&S)", "Ctrl+F", "検索",
     "文字列を検索するために、\n検索ダイアログを開きます。", "edit-find"},
    {A::SearcNextDown, "SearcNextDown", "次を検索（後方検索）(&F3)", "F3", "検索",
     "検索結果に対して、カーソル位置\nより下方向（後方）を検索します。", "edit-find-next"},
    {A::keyMacroRec, "keyMacroRec", "キーマクロの記録開始/終了(&M)", "Ctrl+M", "マクロ",
     "キーマクロの記録を開始／終了します。", "media-record"},
    {A::keyMacroPlay, "keyMacroPlay", "キーマクロの実行(&P)", "Ctrl+Shift+P", "マクロ",
     "記録したキーマクロを実行します。", "media-playback-start"},
    {A::Tool, "Tool", "Keluエディタの設定", "Ctrl+T", "ツール",
     "Keluエディタの設定画面を開きます。", "preferences-system"},
    {A::Dic, "Dic", "和英変換", "Ctrl+E", "ツール",
     "選択した単語（日本語）の和英変換結果を表示します。", "accessories-dictionary"},
    {A::DicCopy, "DicCopy", "コピー(&C)", "Ctrl+C", "ツール", "和英変換結果をコピーします。",
     "edit-copy"},
    {A::DicClose, "DicClose", "閉じる", "", "ツール", "和英変換結果を閉じます。", ""},
    {A::About, "About", "バージョン情報(&A)", "", "ヘルプ", "バージョン情報を表示します。",
     "help-about"},
    {A::PrevPage, "PrevPage", "前のページ", "Ctrl+PgUp", "ファイル", "前のページを開きます。",
     ""},
    {A::NextPage, "NextPage", "次のページ", "Ctrl+PgDown", "ファイル",
     "次のページを開きます。", ""},
}};

// E makes an ordinary entry for one action; Sep makes a separator, marked by the true first field.
TMenuEntry E(TActionId id) { return TMenuEntry{false, id}; }
TMenuEntry Sep() { return TMenuEntry{true, TActionId::FileNew}; }

}  // namespace

const std::array<TActionInfo, kActionCount>& ActionTable() { return kActions; }

// The id must lie below kActionCount; std::array's operator[] does not check.
const TActionInfo& ActionInfo(TActionId id) { return kActions[static_cast<std::size_t>(id)]; }

const std::vector<TMenuDef>& MainMenu() {
  // Each menu has a caption with its access key, a hint, and its entries in display order.
  static const std::vector<TMenuDef> menus = {
      {"ファイル(&F)",
       "",
       {E(A::FileNew), E(A::FileOpen), E(A::FileReopen), Sep(), E(A::FileSave),
        E(A::FileSaveAs), Sep(), E(A::ClosePage), E(A::PageCloseAll), Sep(), E(A::KeluPrint)}},
      {"編集(&E)",
       "",
       {E(A::EditCopy), E(A::EditCut), E(A::EditPaste), Sep(), E(A::EditSelectAll), E(A::EditK),
        Sep(), E(A::EditUndo), E(A::EditRedo), Sep(), E(A::Indent), E(A::UnIndent), Sep(),
        E(A::SpaceDel)}},
      {"検索(&S)", "", {E(A::SearchFind), E(A::SearcNextDown)}},
      {"マクロ(&M)", "", {E(A::keyMacroRec), E(A::keyMacroPlay)}},
      {"ツール(&T)", "Keluエディタの設定を行います。", {E(A::Tool), E(A::Dic)}},
      {"ヘルプ(&H)", "", {E(A::About)}},
  };
  return menus;
}

const std::vector<TMenuEntry>& ToolBarEntries() {
  // Toolbar order, with separators between groups.
  static const std::vector<TMenuEntry> entries = {
      E(A::FileNew),     E(A::FileOpen),      E(A::FileSave),     E(A::FileSaveAs),
      E(A::KeluPrint),   Sep(),               E(A::Indent),       E(A::UnIndent),
      Sep(),             E(A::SearchFind),    E(A::SearcNextDown), Sep(),
      E(A::keyMacroRec), E(A::keyMacroPlay),  E(A::SpaceDel),     Sep(),
      E(A::Tool),        E(A::Dic)};
  return entries;
}

const std::vector<TMenuEntry>& PagePopupEntries() {
  static const std::vector<TMenuEntry> entries = {E(A::ClosePage), E(A::PageCloseAll)};
  return entries;
}

const std::vector<TMenuEntry>& EditPopupEntries() {
  static const std::vector<TMenuEntry> entries = {E(A::EditCopy), E(A::EditCut),
                                                  E(A::EditPaste), Sep(),
                                                  E(A::EditUndo), E(A::EditRedo)};
  return entries;
}

const std::vector<TMenuEntry>& DicPopupEntries() {
  static const std::vector<TMenuEntry> entries = {E(A::DicCopy), E(A::DicClose)};
  return entries;
}

// The snapshot has no current page when e is null; every test that reads e first checks page, and
// && stops before the read. A page counts as binary under the same "BINARY" code that
// TKeluPage::Binary uses.
TActionStates ComputeActionStates(const TWindowSnapshot& w) {
  TActionStates s;
  auto set = [&](TActionId id, bool on) { s.enabled[static_cast<std::size_t>(id)] = on; };
  const TPageSnapshot* e = w.Current();
  const bool page = e != nullptr;
  const bool writable = page && !e->readOnly;
  const bool binary = page && e->mojiCode == "BINARY";
  const bool selected = page && e->selected;

  set(A::FileNew, true);
  set(A::FileOpen, true);
  set(A::FileSave, writable && e->modified);
  set(A::FileSaveAs, page && !binary);
  set(A::FileReopen, page && e->hasFile);
  set(A::KeluPrint, page && !binary);
  set(A::ClosePage, page);
  set(A::PageCloseAll, w.pages.size() > 1);
  set(A::EditCopy, selected);
  set(A::EditCut, selected && writable);
  set(A::EditPaste, writable && w.clipboardHasText);
  set(A::EditSelectAll, page);
  set(A::EditK, page);
  set(A::EditUndo, writable && e->canUndo);
  set(A::EditRedo, writable && e->canRedo);
  set(A::Indent, selected && writable);
  set(A::UnIndent, selected && writable);
  set(A::SpaceDel, writable);
  set(A::SearchFind, page);
  set(A::SearcNextDown, page && e->foundFlg);
  set(A::keyMacroRec, page || w.macroRecording);
  set(A::keyMacroPlay, writable && w.macroRecorded && !w.macroRecording);
  set(A::Tool, true);
  set(A::Dic, selected);
  set(A::DicCopy, w.dicSelected);
  set(A::DicClose, true);
  set(A::About, true);
  set(A::PrevPage, w.current > 0);
  set(A::NextPage, w.current >= 0 && w.current + 1 < static_cast<int>(w.pages.size()));
  // The Tab key indents only while Indent is enabled.
  s.indentHasTab = s.Enabled(A::Indent);
  s.modifiedPanel = ModifiedText(page && e->modified);
  s.boxPanel = BoxModeText(page && e->boxMode);
  return s;
}

}  // namespace kelu
