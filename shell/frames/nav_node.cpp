/*
 * Ties a frame to its entry in a tree through an action: the action is stored on the node, and
 * TreeNode() searches the tree for the node that carries it. Triggering the action brings the
 * frame forward through the manager. When a location goes to the background, SaveTreeNode() keeps
 * caption and images and drops the link; RestoreTreeNode() later builds a new node from them. The
 * desktop object keeps guarded pointers to such entries, so deleted ones drop out of its list.
 */
#include "shell/frames/nav_node.h"

#include <QAction>
#include <QIcon>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "components/panels/panel_image_list.h"
#include "data/core/widget_helpers.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/live_pointers.h"

namespace {
constexpr int kImageIndexRole = Qt::UserRole + 101;
constexpr int kSelectedIndexRole = Qt::UserRole + 102;

QIcon nodeIcon(const QTreeWidget* tree, int imageIndex, int selectedIndex)
{
    // The image list is looked up among the tree's direct children; a node outside a tree, or a
    // tree without a list, gets an empty icon.
    const auto* images = tree ? tree->findChild<PanelImageList*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!images)
        return {};
    QIcon icon;
    if (images->HasImage(imageIndex))
        icon.addPixmap(images->Image(imageIndex), QIcon::Normal);
    if (images->HasImage(selectedIndex))
        icon.addPixmap(images->Image(selectedIndex), QIcon::Selected);
    return icon;
}
} // namespace

void SetTreeNodeImages(QTreeWidgetItem* node, int imageIndex, int selectedIndex)
{
    if (!node)
        return;
    node->setData(0, kImageIndexRole, imageIndex);
    node->setData(0, kSelectedIndexRole, selectedIndex);
    node->setIcon(0, nodeIcon(node->treeWidget(), imageIndex, selectedIndex));
}

int TreeNodeImageIndex(const QTreeWidgetItem* node)
{
    // -1 means no node; a node whose images were never set answers 0, because an empty QVariant
    // converts to 0.
    return node ? node->data(0, kImageIndexRole).toInt() : -1;
}

int TreeNodeSelectedIndex(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kSelectedIndexRole).toInt() : -1;
}

TZorvDevNavNode::TZorvDevNavNode(TFRAME_DEFAULT* frame, TZorvDevFrameManager* manager)
    : QObject(frame), m_action(new QAction(this)), m_manager(manager)
{
    setObjectName(QStringLiteral("NavNode"));
    m_action->setObjectName(QStringLiteral("Action_ShowMe"));
    connect(m_action, &QAction::triggered, this, &TZorvDevNavNode::ShowMeExecute);
}

TZorvDevNavNode::~TZorvDevNavNode()
{
    // A tree that is already gone took its nodes with it. The tree must not bring the frame of
    // the next node forward on its own meanwhile: whoever closes the frame picks the one in front.
    const QSignalBlocker quiet(m_tree.data());
    // The action is a child of this object and still exists here, so the search by action works.
    // Without a node this deletes nullptr, which does nothing.
    delete TreeNode();
}

QTreeWidgetItem* TZorvDevNavNode::TreeNode() const
{
    if (!m_tree)
        return nullptr;
    for (QTreeWidgetItemIterator it(m_tree.data()); *it; ++it) {
        if (TreeNodeAction(*it) == m_action)
            return *it;
    }
    return nullptr;
}

void TZorvDevNavNode::SetTreeNode(QTreeWidgetItem* node)
{
    // Remembers the tree alone. The node must already carry this entry's action, or TreeNode()
    // will not find it.
    m_tree = node ? node->treeWidget() : nullptr;
}

void TZorvDevNavNode::ShowMeExecute()
{
    auto* frame = qobject_cast<TFRAME_DEFAULT*>(parent());
    if (frame && m_manager)
        m_manager->BringFrameToFront(frame);
}

void TZorvDevNavNode::SelectTreeNode()
{
    QTreeWidgetItem* node = TreeNode();
    if (node && node->treeWidget() && node->treeWidget()->currentItem() != node)
        node->treeWidget()->setCurrentItem(node);
}

void TZorvDevNavNode::SaveTreeNode()
{
    if (QTreeWidgetItem* node = TreeNode()) {
        SavedCaption = node->text(0);
        SavedImageIndex = TreeNodeImageIndex(node);
        SavedSelectedIndex = TreeNodeSelectedIndex(node);
        m_saved = true;
    }
    // From here TreeNode() answers nullptr, even if the old node is still in the tree.
    m_tree = nullptr;
}

void TZorvDevNavNode::RestoreTreeNode(QTreeWidgetItem* parentNode, QTreeWidget* tree)
{
    // Does nothing if a node is still linked or nothing was ever saved, so a repeated call adds no
    // second node.
    if (TreeNode() || !m_saved || !tree)
        return;
    auto* node = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem(tree);
    node->setText(0, SavedCaption);
    SetTreeNodeAction(node, m_action);
    // The node must be in the tree by now, as its icon comes from that tree's image list.
    SetTreeNodeImages(node, SavedImageIndex, SavedSelectedIndex);
    SetTreeNode(node);
}

TZorvDevMovantaDesktop::TZorvDevMovantaDesktop(QObject* standort) : QObject(standort)
{
    setObjectName(QStringLiteral("MovantaDesktop"));
}

void TZorvDevMovantaDesktop::AddNavNode(TZorvDevNavNode* node)
{
    m_navNodes.append(node);
}

QList<TZorvDevNavNode*> TZorvDevMovantaDesktop::NavNodes() const
{
    return LivePointers(m_navNodes);
}
