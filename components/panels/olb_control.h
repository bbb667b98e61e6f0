#pragma once

#include <QMargins>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include "components/panels/change_notifier.h"
#include "components/panels/drop_down_panel.h"
#include "components/panels/panel_image_list.h"

class TZorvDevOLBControl;

// Settings shared by every panel of an outlook bar; every change updates the bar's panels.
class TZorvDevOLBPanelOptions : public ChangeNotifier {
public:
    bool AutoExpandHeight() const { return m_autoExpandHeight; }
    void SetAutoExpandHeight(bool on) { Set(m_autoExpandHeight, on); }
    bool AlwaysExpand() const { return m_alwaysExpand; }
    void SetAlwaysExpand(bool on) { Set(m_alwaysExpand, on); }
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment) { Set(m_alignment, alignment); }
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool on) { Set(m_tabStop, on); }
    int ExpandHeight() const { return m_expandHeight; }
    void SetExpandHeight(int height) { Set(m_expandHeight, height); }
    const ZorvDevDDPTitleStyles& TitleStyle() const { return m_titleStyle; }
    void SetTitleStyle(const ZorvDevDDPTitleStyles& style) { Set(m_titleStyle, style); }
    ZorvDevDDPTitleGradient TitleGradient() const { return m_titleGradient; }
    void SetTitleGradient(ZorvDevDDPTitleGradient gradient) { Set(m_titleGradient, gradient); }
    ZorvDevDDPUserSymbol UserSymbol() const { return m_userSymbol; }
    void SetUserSymbol(ZorvDevDDPUserSymbol symbol) { Set(m_userSymbol, symbol); }
    ZorvDevDDPExpandSymbol ExpandSymbol() const { return m_expandSymbol; }
    void SetExpandSymbol(ZorvDevDDPExpandSymbol symbol) { Set(m_expandSymbol, symbol); }

    // Copies all nine values and notifies once.
    void Assign(const TZorvDevOLBPanelOptions& other) { AssignAll(other); }

private:
    friend class TZorvDevOLBControl;

    bool m_autoExpandHeight = true;
    bool m_alwaysExpand = true;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_tabStop = true;
    int m_expandHeight = 0;
    ZorvDevDDPTitleStyles m_titleStyle{tsFramed, tsShaded, tsEllipsis};
    ZorvDevDDPTitleGradient m_titleGradient = tgBottomUp;
    ZorvDevDDPUserSymbol m_userSymbol = usNone;
    ZorvDevDDPExpandSymbol m_expandSymbol = esNone;
};

// A drop-down panel that stacks inside an outlook bar. While attached, opening and closing go
// through the bar, so its own OnExpand and OnCollapse do not fire (OnTitleClick does).
class TZorvDevOlbPanel : public TZorvDevCustomDropDownPanel {
    Q_OBJECT
public:
    // A panel created with the bar as parent attaches itself.
    explicit TZorvDevOlbPanel(QWidget* parent = nullptr);
    ~TZorvDevOlbPanel() override;

    TZorvDevOLBControl* OLBControl() const { return m_olbControl; }
    void SetOLBControl(TZorvDevOLBControl* control);
    int OLBIndex() const;
    void SetOLBIndex(int index);

    // Space kept around the panel while AlignWithMargins is on (3 pixels each by default).
    QMargins Margins() const { return m_margins; }
    void SetMargins(const QMargins& margins);
    bool AlignWithMargins() const { return m_alignWithMargins; }
    void SetAlignWithMargins(bool on);

    void Expand() override;
    void Collapse() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TZorvDevOLBControl;
    void MarginsChanged();

    TZorvDevOLBControl* m_olbControl = nullptr;
    QMargins m_margins{3, 3, 3, 3};
    bool m_alignWithMargins = false;
};

// Outlook bar: drop-down panels stacked one below the other, at most one open, which fills the
// height the others leave. The contents margins are the bar's padding.
class TZorvDevOLBControl : public QWidget {
    Q_OBJECT
public:
    explicit TZorvDevOLBControl(QWidget* parent = nullptr);
    ~TZorvDevOLBControl() override;

    TZorvDevOlbPanel* Panels(int index) const;
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    int PanelIndex() const { return m_panelIndex; }
    // v >= 0 opens the panel at v mod PanelCount; v < 0 closes the open one (not under AlwaysExpand).
    void SetPanelIndex(int index);

    TZorvDevOLBPanelOptions& PanelOptions() { return m_options; }
    void SetPanelOptions(const TZorvDevOLBPanelOptions& options) { m_options.Assign(options); }
    PanelImageList* Images() const { return m_images; }
    void SetImages(PanelImageList* images);
    void SetColor(const QColor& color);

    void AddPanel(TZorvDevOlbPanel* panel);
    void RemovePanel(TZorvDevOlbPanel* panel);
    void MovePanel(TZorvDevOlbPanel* panel, int newIndex);
    void ExpandPanel(TZorvDevOlbPanel* panel);
    void CollapsePanel(TZorvDevOlbPanel* panel);
    void UpdatePanels();

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TZorvDevOlbPanel;
    void CalcPanels();
    void ApplyPanelOptions(TZorvDevOlbPanel* panel);
    void OrderPanels();
    void AlignPanels();
    void UpdateMinimumSize();
    void DrawPanelImage(QObject* sender, QPixmap& bitmap, int imageIndex);

    QVector<TZorvDevOlbPanel*> m_panels;
    int m_panelIndex = -1;
    TZorvDevOLBPanelOptions m_options;
    QPointer<PanelImageList> m_images;
    int m_alignLock = 0; // alignment suspended while above 0
    QSize m_minSize{8, 8};
};
