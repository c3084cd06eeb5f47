#pragma once

#include <QList>
#include <QString>

// The products one Renvio serves. It recognises the product by the executable lying in its own
// folder: the rows are searched in this order and the first executable found wins.
struct Product {
    QString name;
    QString executable;        // file name, with the platform's executable suffix
    QString serverFolder;      // appended to the update base address
    QString settingsTemplate;  // merged into Vizora.ini
    QString referenceDatabase; // downloaded into Base/
    QString productDatabase;   // relative to the application folder
    QString probeTable;        // a table every database of the product holds
    int originIndex = 0;       // ComboBancoOrig's index
};

const QList<Product>& productTable();

// The first product whose executable lies in the folder (the updater's own); nullptr when none.
const Product* LocalizarExeNoDiretorio(const QString& folder);

// The server folder of the product with exactly this executable name (case-sensitive); empty
// for a name outside the table.
QString ObterDiretorioFTP(const QString& executable);

// The update base address (scheme and host[:port], no trailing slash): RENVIO_BASE_URL from the
// environment, else the value the build was configured with.
QString updateBaseAddress();
// An extra CA file to trust for the downloads: RENVIO_CA_FILE, else the configured one.
QString updateCaFile();
