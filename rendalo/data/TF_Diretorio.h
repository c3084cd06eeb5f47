#pragma once

#include "platform/ProgramWide.h"

#include <QComboBox>
#include <QDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

class TF_Diretorio;
// The one TF_Diretorio while it exists.
extern TF_Diretorio* F_Diretorio;

// Folder picker: a drive list, the folders of the chosen drive, and the folder selected.
class TF_Diretorio : public QDialog {
    Q_OBJECT
public:
    explicit TF_Diretorio(QWidget* parent = nullptr);

    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QLabel* LBdir;
    QPushButton* BitBtn2;
    QPushButton* BitBtn1;

    // The folder selected in the list.
    QString currentFolder() const;
    void setCurrentFolder(const QString& folder);

    void BitBtn1Click();
    void BitBtn2Click();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Scrolls the list to the selected folder, its parents opened.
    void showCurrent();
    QFileSystemModel* folders_;
    QTimer* follow_;
    bool following_ = false;

private:
    ProgramWide<TF_Diretorio> programWide_{F_Diretorio, this};
};
