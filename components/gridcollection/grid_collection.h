#pragma once

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <functional>

#include "components/common/stack_area.h"
#include "components/gridcollection/grid_colors.h"
#include "components/gridcollection/grid_control.h"
#include "components/panels/panel_events.h"

// mayClose is true beforehand.
using TGridCloseQueryEvent = std::function<void(QObject* grid, bool& mayClose)>;

// A vertically scrolling stack of grid controls, the newest on top. It passes its settings,
// pictures and colours on to the grids it creates and routes their events to its own. The check-in
// builds one grid per customer, the service assignment one, the pre-billing check its error list.
class TZorvDevGridCollection : public StackArea {
    Q_OBJECT
public:
    explicit TZorvDevGridCollection(QWidget* parent = nullptr);
    ~TZorvDevGridCollection() override;

    // A new grid, hidden until the next ArrangeGrids; it takes the collection's settings, pictures,
    // colours and the OnCellClick and OnLockedCheckboxClick handlers assigned at this moment.
    TGridControl* AddGrid(const QString& caption);
    // Places every grid (hosts call it after filling them).
    void ArrangeGrids();
    void ExpandAll() { SetAllExpanded(true); }
    void SetAllExpanded(bool expanded);
    // Removes without asking OnGridCloseQuery; false for no grid. An exception of
    // OnGridBeforeClose keeps the grid and passes on.
    bool DeleteGrid(TGridControl* grid) { return RemoveGrid(grid); }
    bool RemoveGrid(TGridControl* grid);
    // The close cross: asks OnGridCloseQuery, then removes. A silent abort from the handlers
    // leaves the grid; other errors are shown.
    void CloseClicked(TGridControl* grid);
    TGridControl* GetGrid(int index) const;
    int GridCount() const { return static_cast<int>(m_grids.size()); }

    int Space() const { return m_space; }
    void SetSpace(int space);
    int Margin() const { return m_margin; }
    void SetMargin(int margin);
    int RowHeight() const { return m_rowHeight; }
    void SetRowHeight(int height);
    bool MouseHover() const { return m_mouseHover; }
    void SetMouseHover(bool on);
    PanelFontStyles HeaderFontStyle() const { return m_headerFontStyle; }
    void SetHeaderFontStyle(PanelFontStyles style);
    TCheckBoxStyle CheckBoxStyle() const { return m_checkBoxStyle; }
    void SetCheckBoxStyle(TCheckBoxStyle style);
    QMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu* menu);
    TZorvDevGridsColors& GridsColors() { return m_colors; }
    TCheckboxImages& CheckboxImages() { return m_images; }

    // Every 500 ms while there are grids: the title buttons of grids with BlinkTitleButton blink.
    void BlinkTick();
    bool BlinkPhase() const { return m_blinkPhase; }
    const QTimer& BlinkTimer() const { return m_blinkTimer; }

    PanelNotifyEvent OnChange;
    PanelNotifyEvent OnGridClick;
    TGridMouseEvent OnGridMouseDown;
    TGridMouseEvent OnGridMouseUp;
    PanelNotifyEvent OnGridExpanded;
    PanelNotifyEvent OnGridCollapsed;
    PanelNotifyEvent OnGridBeforeClose; // sender: the grid
    TGridCloseQueryEvent OnGridCloseQuery;
    PanelNotifyEvent OnGridAfterClose; // sender: the collection (the grid is gone)
    TGridCellClickEvent OnCellClick;
    PanelNotifyEvent OnTitleButtonClick;
    TGridLockedCheckboxClickEvent OnLockedCheckboxClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ColorsChanged();
    void Unhook(TGridControl* grid);

    QVector<TGridControl*> m_grids;
    int m_space = 0;
    int m_margin = 0;
    int m_rowHeight = 18;
    bool m_mouseHover = true;
    PanelFontStyles m_headerFontStyle;
    TCheckBoxStyle m_checkBoxStyle = cbsSTANDARD;
    QPointer<QMenu> m_popupMenu;
    TZorvDevGridsColors m_colors;
    TCheckboxImages m_images;
    QTimer m_blinkTimer;
    bool m_blinkPhase = false;
    bool m_expandingAll = false;
    int m_wheelRest = 0;
};
