#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class TFRAME_DEFAULT;
class TZorvDevFrameManager;

// Tree images are indexes into the image list the tree carries (a PanelImageList child of the
// tree); the node keeps both indexes, and the selected image shows while the node is selected.
void SetTreeNodeImages(QTreeWidgetItem* node, int imageIndex, int selectedIndex);
int TreeNodeImageIndex(const QTreeWidgetItem* node);
int TreeNodeSelectedIndex(const QTreeWidgetItem* node);

// A frame's entry in the active-operations tree: child of the frame ("NavNode"); the manager
// deletes it, and with it the node, when it closes the frame. Its action "Action_ShowMe" is the
// tree node's data and brings the frame back.
class TZorvDevNavNode : public QObject {
    Q_OBJECT
public:
    TZorvDevNavNode(TFRAME_DEFAULT* frame, TZorvDevFrameManager* manager);
    ~TZorvDevNavNode() override;

    // The node in the tree that carries this entry's action; nullptr while there is none.
    QTreeWidgetItem* TreeNode() const;
    void SetTreeNode(QTreeWidgetItem* node);
    QAction* Action_ShowMe() const { return m_action; }
    TZorvDevFrameManager* Manager() const { return m_manager; }

    void ShowMeExecute();
    void SelectTreeNode();
    // Gives the node back to the tree after its location was in the background.
    void RestoreTreeNode(QTreeWidgetItem* parentNode, QTreeWidget* tree);

    // Kept while the frame's location is in the background.
    QString SavedCaption;
    int SavedImageIndex = 0;
    int SavedSelectedIndex = 0;
    // Takes the node's text and images into the saved fields and forgets the node.
    void SaveTreeNode();

private:
    QAction* m_action;
    QPointer<TZorvDevFrameManager> m_manager;
    // The node is looked up by its action: trees delete their nodes without telling anyone.
    QPointer<QTreeWidget> m_tree;
    bool m_saved = false;
};

// What a location keeps while another one is in front: its tree entries and whether its info
// panel was up. Child of the location entry ("MovantaDesktop").
class TZorvDevMovantaDesktop : public QObject {
    Q_OBJECT
public:
    explicit TZorvDevMovantaDesktop(QObject* standort);

    void AddNavNode(TZorvDevNavNode* node);
    QList<TZorvDevNavNode*> NavNodes() const;
    void ClearNavNodes() { m_navNodes.clear(); }
    bool GetInfoPanelVisible() const { return m_infoPanelVisible; }
    void SetInfoPanelVisible(bool visible) { m_infoPanelVisible = visible; }

private:
    QList<QPointer<TZorvDevNavNode>> m_navNodes;
    bool m_infoPanelVisible = false;
};
