/*
 * A folder picker: a drive combo roots a QFileSystemModel that lists only folders, the tree shows
 * only the name column, and a label shows the selected folder. The model loads folders in the
 * background, so setCurrentFolder turns following on. Each directoryLoaded, rowsInserted or
 * layoutChanged then restarts a zero-interval single-shot timer that centres the selected folder
 * again. A mouse press, wheel turn or key press on the tree, its viewport or its scroll bar turns
 * following off. Confirming writes the folder plus "BD.mdb" into TF_Conecta's location when the
 * picker target is 1 and that window exists.
 */
#include "rendalo/data/TF_Diretorio.h"

#include "platform/Application.h"
#include "platform/WindowFrame.h"
#include "rendalo/data/PickerTarget.h"
#include "rendalo/data/TF_Conecta.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

TF_Diretorio* F_Diretorio = nullptr;

TF_Diretorio::TF_Diretorio(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Diretorio"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Diretorio"));
    // Stays above other windows, with only the system menu in its title bar.
    frame::setTitleBar(this, frame::TitleButtons::SystemMenu, Qt::WindowStaysOnTopHint);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(373, 419);
    frame::tooltipBackground(this);

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    // The drives are read once, when the window is built.
    for (const QFileInfo& drive : QDir::drives())
        DriveComboBox1->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()));

    folders_ = new QFileSystemModel(this);
    // Only folders, without "." and "..", plus the drives themselves.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // Setting the root path starts the model loading and watching that drive.
    folders_->setRootPath(DriveComboBox1->currentText());
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setFixedSize(345, 253);
    DirectoryListBox1->setModel(folders_);
    DirectoryListBox1->setRootIndex(folders_->index(DriveComboBox1->currentText()));
    DirectoryListBox1->setHeaderHidden(true);
    // Hides every column after the name.
    for (int c = 1; c < folders_->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);

    LBdir = new QLabel(this);
    LBdir->setObjectName(QStringLiteral("LBdir"));
    LBdir->setWordWrap(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancela"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("C&onfirma"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DriveComboBox1);
    layout->addWidget(DirectoryListBox1);
    layout->addWidget(LBdir);
    layout->addLayout(buttons);

    // Changing the drive roots both the model and the view at it and selects the drive itself.
    connect(DriveComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& drive) {
        folders_->setRootPath(drive);
        DirectoryListBox1->setRootIndex(folders_->index(drive));
        setCurrentFolder(drive);
    });
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { LBdir->setText(QDir::toNativeSeparators(currentFolder())); });
    // The model reads and sorts folders in the background: the folders it lists above the
    // selected one move it out of view. The list follows the selected folder until the person
    // takes over the list.
    follow_ = new QTimer(this);
    // Single-shot with no interval: several model signals in one event-loop pass produce one
    // scroll, after they have been handled.
    follow_->setSingleShot(true);
    follow_->setInterval(0);
    connect(follow_, &QTimer::timeout, this, [this] { showCurrent(); });
    const auto changed = [this] {
        if (following_)
            follow_->start();
    };
    connect(folders_, &QFileSystemModel::directoryLoaded, this, changed);
    connect(folders_, &QAbstractItemModel::rowsInserted, this, changed);
    connect(folders_, &QAbstractItemModel::layoutChanged, this, changed);
    // The viewport receives mouse presses and wheel turns, the scroll bar receives drags, and the
    // tree receives keys. Any of them stops following.
    DirectoryListBox1->viewport()->installEventFilter(this);
    DirectoryListBox1->verticalScrollBar()->installEventFilter(this);
    DirectoryListBox1->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    // Opens at the program folder. A caller may choose another folder before showing the window.
    setCurrentFolder(app::folder());
}

QString TF_Diretorio::currentFolder() const {
    const QModelIndex index = DirectoryListBox1->currentIndex();
    // With nothing selected, the drive shown in the combo counts as the folder.
    if (!index.isValid())
        return DriveComboBox1->currentText();
    return folders_->filePath(index);
}

void TF_Diretorio::setCurrentFolder(const QString& folder) {
    const QModelIndex index = folders_->index(QDir::cleanPath(folder));
    // A folder the model cannot index changes nothing, and following stays as it was.
    if (!index.isValid())
        return;
    DirectoryListBox1->setCurrentIndex(index);
    // Turned on so that rows the model loads later keep this folder in view.
    following_ = true;
    showCurrent();
    LBdir->setText(QDir::toNativeSeparators(currentFolder()));
}

void TF_Diretorio::showCurrent() {
    const QModelIndex index = DirectoryListBox1->currentIndex();
    if (index.isValid())
        DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

bool TF_Diretorio::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        following_ = false;
        break;
    default:
        break;
    }
    // The events still reach the tree; the filter only notes that the person took over.
    return QDialog::eventFilter(watched, event);
}

void TF_Diretorio::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres the folder again once the window is shown and the view has its real size.
    showCurrent();
}

void TF_Diretorio::BitBtn1Click() {
    // Example: the folder "C:/dados" becomes "C:\dados\BD.mdb" on Windows.
    if (folderPickerTarget() == 1 && F_Conecta)
        F_Conecta->edtLocal->setText(QDir::toNativeSeparators(currentFolder()) + QDir::separator() +
                                     QStringLiteral("BD.mdb"));
    close();
}

void TF_Diretorio::BitBtn2Click() {
    close();
}

void TF_Diretorio::FormClose() {
    programWide_.release();
}

void TF_Diretorio::closeEvent(QCloseEvent* event) {
    // Runs on every close, through either button or the system menu.
    FormClose();
    QDialog::closeEvent(event);
}
