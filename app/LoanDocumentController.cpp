#include "LoanDocumentController.h"

#include "AtomicFile.h"
#include "DesktopServices.h"
#include "Error.h"
#include "EscapedText.h"
#include "FendrelApplication.h"
#include "GuardedConnect.h"
#include "LoanDocument.h"
#include "LoanFile.h"
#include "LoanInputs.h"
#include "LoanNameDialog.h"
#include "SettingsStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace fendrel {

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// A file name made of the loan's name: no folder separator, no control character.
QString FileNameOf(QString name)
{
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Loan") : name;
}

// One absolute, clean path per file, so that a list holds each file once.
std::string Canonical(const std::string& path)
{
    return QDir::cleanPath(QFileInfo(FromUtf8(path)).absoluteFilePath()).toStdString();
}

// The list is one text of file URLs separated by spaces: a URL writes any path in plain
// ASCII, its spaces included.
std::vector<std::string> RecentFromText(const std::string& text)
{
    std::vector<std::string> recent;
    for (const QString& part : FromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QUrl url = QUrl::fromEncoded(part.toLatin1(), QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile())
            continue;
        const std::string path = Canonical(url.toLocalFile().toStdString());
        if (std::find(recent.begin(), recent.end(), path) == recent.end()
            && static_cast<int>(recent.size()) < LoanDocumentController::kMaxRecent)
            recent.push_back(path);
    }
    return recent;
}

std::string RecentText(const std::vector<std::string>& recent)
{
    QStringList urls;
    for (const std::string& path : recent)
        urls << QString::fromLatin1(QUrl::fromLocalFile(FromUtf8(path)).toEncoded());
    return urls.join(QLatin1Char(' ')).toStdString();
}

// `path` first, then the other lists' entries in their order, each once, at most kMaxRecent.
std::vector<std::string> Merged(const std::string& path,
                                std::initializer_list<const std::vector<std::string>*> lists)
{
    std::vector<std::string> merged {path};
    for (const auto* list : lists)
        for (const std::string& entry : *list)
            if (static_cast<int>(merged.size()) < LoanDocumentController::kMaxRecent
                && std::find(merged.begin(), merged.end(), entry) == merged.end())
                merged.push_back(entry);
    return merged;
}

} // namespace

LoanDocumentController::LoanDocumentController(QWidget& window, QString caption, DesktopServices& desktop,
                                               SettingsStore& settings, LoanInputs& inputs)
    : QObject(&window)
    , window_(window)
    , caption_(std::move(caption))
    , desktop_(desktop)
    , settings_(settings)
    , inputs_(inputs)
{
    setObjectName(QStringLiteral("loanDocument"));
    connect(&inputs_, &LoanInputs::changed, this, &LoanDocumentController::inputChanged);
}

LoanDocumentController::~LoanDocumentController() = default;

void LoanDocumentController::addFileActions(QMenu* menu)
{
    const auto add = [this, menu](const char* name, const QString& text, const QKeySequence& keys,
                                  auto command) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        ConnectGuarded(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return action;
    };
    add("mnuNew", tr("&New"), QKeySequence::New, &LoanDocumentController::newLoan);
    add("mnuOpen", tr("&Open…"), QKeySequence(Qt::CTRL | Qt::Key_O), &LoanDocumentController::open);
    add("mnuSave", tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), &LoanDocumentController::save);
    add("mnuSaveAs", tr("Save &As…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        &LoanDocumentController::saveAs);
    recentMenu_ = menu->addMenu(tr("&Recent Loans"));
    recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
    fillRecentMenu();
    add("mnuLoanName", tr("Loan Na&me and Notes…"), QKeySequence(),
        &LoanDocumentController::editNameAndNotes);
    menu->addSeparator();
}

bool LoanDocumentController::isDocument() const
{
    return !path_.empty() || !name_.empty() || !notes_.empty();
}

QString LoanDocumentController::displayName() const
{
    if (!name_.empty())
        return FromUtf8(name_);
    if (!path_.empty())
        return QFileInfo(FromUtf8(path_)).completeBaseName();
    return tr("Untitled");
}

LoanDocument LoanDocumentController::document() const { return {name_, notes_, inputs_.read()}; }

bool LoanDocumentController::maybeSave()
{
    if (!modified_ || !isDocument())
        return true;
    const std::string text = tr("Save the changes to \"%1\"?").arg(displayName()).toStdString();
    switch (desktop_.AskSaveChanges(text, QCoreApplication::applicationName().toStdString())) {
    case SaveChoice::Save: return save();
    case SaveChoice::Discard: return true;
    case SaveChoice::Cancel: break;
    }
    return false;
}

bool LoanDocumentController::newLoan()
{
    if (!maybeSave())
        return false;
    inputs_.reset();
    path_.clear();
    name_.clear();
    notes_.clear();
    modified_ = false;
    updateTitle();
    return true;
}

bool LoanDocumentController::open()
{
    if (!maybeSave())
        return false;
    const QString folder = path_.empty() ? QDir::homePath() : QFileInfo(FromUtf8(path_)).absolutePath();
    const std::string chosen = desktop_.AskOpenFileName(tr("Open Loan").toStdString(), folder.toStdString(),
                                                        tr(kFilter).toStdString());
    if (chosen.empty())
        return false;
    try {
        load(chosen);
    } catch (...) {
        showError(std::current_exception());
        return false;
    }
    return true;
}

bool LoanDocumentController::openFile(const std::string& path)
{
    if (!maybeSave())
        return false;
    try {
        load(path);
    } catch (...) {
        showError(std::current_exception());
        return false;
    }
    return true;
}

void LoanDocumentController::openAtStart(const std::string& path) { load(path); }

// Read whole before anything changes: a bad file leaves the window's loan as it was.
void LoanDocumentController::load(const std::string& path)
{
    LoanDocument loaded = ReadLoanFile(path);
    path_ = Canonical(path);
    name_ = std::move(loaded.name);
    notes_ = std::move(loaded.notes);
    inputs_.apply(loaded.loan);
    modified_ = false;
    rememberRecent(path_);
    updateTitle();
}

bool LoanDocumentController::save()
{
    if (path_.empty())
        return saveAs();
    return writeTo(path_);
}

bool LoanDocumentController::saveAs()
{
    const QString folder = path_.empty() ? QDir::homePath() : QFileInfo(FromUtf8(path_)).absolutePath();
    const QString base = name_.empty() && !path_.empty() ? QFileInfo(FromUtf8(path_)).completeBaseName()
                                                         : FileNameOf(FromUtf8(name_));
    const QString suggested = QDir(folder).filePath(base + QString::fromLatin1(kLoanFileExtension.data()));
    std::string chosen = desktop_.AskSaveFileName(tr("Save Loan As").toStdString(), suggested.toStdString(),
                                                  tr(kFilter).toStdString());
    if (chosen.empty())
        return false;
    if (QFileInfo(FromUtf8(chosen)).suffix().isEmpty())
        chosen += kLoanFileExtension;
    return writeTo(chosen);
}

// The earlier file stays whole when writing fails (AtomicFile), and the user reads why. A
// file its owner made read-only is kept as it is: the user reads that, and then chooses
// another file, as editors offer.
bool LoanDocumentController::writeTo(const std::string& path)
{
    try {
        WriteLoanFile(document(), path);
    } catch (const FileError& error) {
        showError(std::current_exception());
        return error.readOnlyTarget() && saveAs();
    } catch (...) {
        showError(std::current_exception());
        return false;
    }
    path_ = Canonical(path);
    modified_ = false;
    rememberRecent(path_);
    updateTitle();
    return true;
}

void LoanDocumentController::editNameAndNotes()
{
    auto* dialog = new LoanNameDialog(FromUtf8(name_), FromUtf8(notes_), &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<LoanNameDialog> guard(dialog);
    ConnectGuarded(dialog, &QDialog::accepted, this, [this, guard] {
        if (guard)
            setNameAndNotes(guard->name().toStdString(), guard->notes().toStdString());
    });
    dialog->open();
}

void LoanDocumentController::setNameAndNotes(const std::string& name, const std::string& notes)
{
    if (name == name_ && notes == notes_)
        return;
    name_ = name;
    notes_ = notes;
    modified_ = true;
    updateTitle();
}

bool LoanDocumentController::confirmClose() { return maybeSave(); }

void LoanDocumentController::inputChanged() { setModified(true); }

void LoanDocumentController::setModified(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    updateTitle();
}

// Without a document the caption stays the program's own; Qt draws "[*]" as the
// desktop's modified mark.
void LoanDocumentController::updateTitle()
{
    if (isDocument()) {
        // A name from a file may hold control characters; a NUL would cut the title.
        QString name = FromUtf8(EscapeControlCharacters(displayName().toStdString()));
        // "[*][*]" shows a name's own "[*]" as it is.
        name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        window_.setWindowTitle(name + QStringLiteral("[*] - ") + caption_);
        window_.setWindowModified(modified_);
    } else {
        window_.setWindowModified(false);
        window_.setWindowTitle(caption_);
    }
    emit documentChanged();
}

void LoanDocumentController::loadRecent()
{
    const auto stored = settings_.ReadStoredString(kRecentValue);
    recent_ = stored ? RecentFromText(*stored) : std::vector<std::string> {};
    fillRecentMenu();
}

// Another window may have changed the list since this one read it: the new entry goes in
// front of what the settings hold while it is written, then this window's own entries
// (all that is left when the settings cannot be read). Settings that cannot be kept are told
// by the store itself; the loan is open all the same.
void LoanDocumentController::rememberRecent(const std::string& path)
{
    const std::vector<std::string> own = recent_;
    recent_ = Merged(path, {&own});
    try {
        const std::string stored = settings_.UpdateString(kRecentValue, [path, own](const auto& current) {
            const std::vector<std::string> held =
                current ? RecentFromText(*current) : std::vector<std::string> {};
            return RecentText(Merged(path, {&held, &own}));
        });
        const std::vector<std::string> now = RecentFromText(stored);
        recent_ = Merged(path, {&now, &own});
    } catch (...) {
        showError(std::current_exception());
    }
    fillRecentMenu();
}

// A file that no longer opens stays in the list: it may be on a drive not mounted now.
void LoanDocumentController::fillRecentMenu()
{
    if (!recentMenu_)
        return;
    // The action that opened a loan is still being triggered: it goes once that is over.
    for (QAction* old : recentMenu_->actions()) {
        recentMenu_->removeAction(old);
        old->setObjectName(QString());
        old->deleteLater();
    }
    int number = 1;
    for (const std::string& path : recent_) {
        const QString shown = QDir::toNativeSeparators(FromUtf8(path));
        // The number is the key; an "&" of the path is no mnemonic.
        QString text = QStringLiteral("&%1 %2").arg(number).arg(
            QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
        QAction* action = recentMenu_->addAction(text);
        action->setObjectName(QStringLiteral("mnuRecent%1").arg(number));
        action->setToolTip(shown);
        ConnectGuarded(action, &QAction::triggered, this, [this, path] { openFile(path); });
        ++number;
    }
    recentMenu_->setEnabled(!recent_.empty());
}

void LoanDocumentController::showError(const std::exception_ptr& error)
{
    FendrelApplication::ShowExceptionOwnedBy(error, &window_);
}

} // namespace fendrel
