#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace fendrel {

class DesktopServices;
struct LoanDocument;
class LoanInputs;
class SettingsStore;

// The loan the window shows as a document: its file, name, notes and whether it changed
// since it was opened or saved; the File menu's New, Open…, Save, Save As…, the recent
// loans and "Loan name and notes…"; the window's title.
//
// A loan is a document once it was opened or saved, or given a name or notes. Only a
// document with changes asks Save / Discard / Cancel before New, Open or closing; the
// unnamed loan that was never saved closes as it always did, and its title is the bare
// caption. Errors (a file that cannot be read or written) go to the application's error
// display and leave the window's loan as it was.
class LoanDocumentController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRecent = 8;
    static constexpr const char* kRecentValue = "RecentLoans";
    static constexpr const char* kFilter = "Fendrel loan (*.fendrel)";

    // `window` gets the title and owns the dialogs; `caption` is its title without a document.
    // `inputs` hold the loan: read to save, filled by Open, reset by New; any change of
    // theirs makes the document differ from its file.
    LoanDocumentController(QWidget& window, QString caption, DesktopServices& desktop,
                           SettingsStore& settings, LoanInputs& inputs);
    ~LoanDocumentController() override;

    // Adds New, Open…, Save, Save As…, the recent loans and "Loan name and notes…" to `menu`.
    void addFileActions(QMenu* menu);

    // The commands. Each returns false when the user cancelled it (or a save failed).
    bool newLoan();
    bool open();
    bool openFile(const std::string& path);
    bool save();
    bool saveAs();
    // Shows the name-and-notes dialog; its answer comes when it closes.
    void editNameAndNotes();
    void setNameAndNotes(const std::string& name, const std::string& notes);
    // Asks about unsaved changes before the window closes; true when it may close.
    bool confirmClose();

    // Opens `path` at start-up: no question. Throws fendrel::Error as ReadLoanFile does,
    // leaving the loan as it was.
    void openAtStart(const std::string& path);

    // An input of the window changed: the document now differs from its file.
    void inputChanged();
    // Reads the recent loans from the settings (once their key is open).
    void loadRecent();

    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }
    const std::string& notes() const { return notes_; }
    bool isModified() const { return modified_; }
    // Opened, saved, or given a name or notes.
    bool isDocument() const;
    // The name the title and the questions use: the loan's name, else its file's base name.
    QString displayName() const;
    // The loan as the window holds it now, with the name and notes.
    LoanDocument document() const;
    // Most recent first, at most kMaxRecent, each once.
    const std::vector<std::string>& recentFiles() const { return recent_; }

signals:
    // The path, name, notes or modified state changed (the title was updated).
    void documentChanged();

private:
    // Asks Save / Discard / Cancel when a document has changes; true to go on.
    bool maybeSave();
    bool writeTo(const std::string& path);
    void load(const std::string& path);
    void rememberRecent(const std::string& path);
    void fillRecentMenu();
    void setModified(bool modified);
    void updateTitle();
    void showError(const std::exception_ptr& error);

    QWidget& window_;
    QString caption_;
    DesktopServices& desktop_;
    SettingsStore& settings_;
    LoanInputs& inputs_;
    std::string path_;
    std::string name_;
    std::string notes_;
    bool modified_ = false;
    std::vector<std::string> recent_;
    QMenu* recentMenu_ = nullptr;
};

} // namespace fendrel
