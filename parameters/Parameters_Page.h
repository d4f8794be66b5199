#pragma once

#include <QWidget>

class General_Parameters_Tab;
class QGridLayout;
class QTabWidget;

// Page 1 of the main window: the live parameters, one tab per view.
class Parameters_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Parameters_Page(QWidget *parent = nullptr);
    ~Parameters_Page() override;

    General_Parameters_Tab *general_tab = nullptr;
    QGridLayout *page_grid = nullptr;
    QTabWidget *tab_widget = nullptr;
};
