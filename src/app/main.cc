// Placeholder start-up until the screens arrive: opens the data file from the
// current folder and shows how many words it holds.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>

#include "store/store.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  wadorimina::store::DataFileSlot slot;
  const std::string path = QDir::currentPath().toStdString() + "/PALODT.MDB";
  if (auto error = wadorimina::store::OpenDataFile(slot, path)) {
    QString text = QString::fromStdString(wadorimina::store::OpenErrorMessage(*error));
    QMessageBox::critical(nullptr, "PALO", text.replace('\r', '\n'));
    return 1;
  }
  QLabel label(QString("ワドリミナ: %1 語").arg(slot.DataFile->CountWords()));
  label.setMinimumSize(320, 120);
  label.setAlignment(Qt::AlignCenter);
  label.show();
  return app.exec();
}
