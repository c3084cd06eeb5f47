#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

// Folder picker: a drive list, the folders of the chosen drive, and the folder selected.
class TF_Diretorio : public QDialog {
    Q_OBJECT
public:
    explicit TF_Diretorio(QWidget* parent = nullptr);
    ~TF_Diretorio() override;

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

private:
    QFileSystemModel* folders_;
};

extern TF_Diretorio* F_Diretorio;
