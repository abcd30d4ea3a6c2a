import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// The counter: the cart on the left (or above, on a narrow window) and the product grid.
Rectangle {
    id: page
    required property Brisko.PosState screen
    // The keyboard shortcuts by name (a map: their names are not checked here).
    readonly property var keys: screen.keys
    readonly property var config: screen.config
    readonly property bool wide: width > 500
    color: Theme.background

    AppBar {
        id: bar
        title: "ຂາຍໜ້າຮ້ານ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: page.screen.forOrder ? "arrow_back" : "menu"
        onLeading: page.screen.forOrder ? page.screen.back() : drawer.open()
        WaitingSalesButton {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            count: page.screen.waitingCount
            foreground: page.config.onPrimaryColor
            onClicked: page.screen.openWaitingSales()
        }
    }

    Rectangle {
        id: cartPanel
        objectName: "cartPanel"
        anchors.top: bar.bottom
        anchors.left: parent.left
        width: page.wide ? 500 : page.width
        height: page.wide ? page.height - 140 : 250
        color: Theme.surface
        border.width: 1
        border.color: Theme.border

        ListView {
            id: lines
            objectName: "cartLines"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: totalRow.top
            anchors.margins: 4
            clip: true
            model: page.screen.cart
            boundsBehavior: Flickable.StopAtBounds
            delegate: Item {
                id: line
                required property int index
                required property int lineId
                required property string productName
                required property int quantity
                required property string amountText
                width: lines.width
                height: 40
                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 8
                    spacing: 8
                    Icon {
                        name: "remove_circle"
                        color: Theme.alert
                        anchors.verticalCenter: parent.verticalCenter
                        MouseArea { anchors.fill: parent; anchors.margins: -6; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.removeFromCart(line.lineId) }
                        HoverHandler { id: removeHover }
                        ToolTip.visible: removeHover.hovered && line.index === 0 && page.screen.onTop
                        ToolTip.delay: 500
                        ToolTip.text: page.keys.removeLast.hint
                    }
                    Text {
                        width: page.wide ? 200 : page.width * 0.4
                        text: line.productName
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 14
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Rectangle {
                        width: Math.max(40, quantityText.implicitWidth + 16)
                        height: 28
                        radius: 6
                        border.width: 1
                        border.color: Theme.borderStrong
                        anchors.verticalCenter: parent.verticalCenter
                        Text { id: quantityText; anchors.centerIn: parent; text: line.quantity; font.pixelSize: 14; font.bold: true }
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen._showDialogInputQuantity(line.index) }
                        HoverHandler { id: quantityHover }
                        ToolTip.visible: quantityHover.hovered && line.index === 0 && page.screen.onTop
                        ToolTip.delay: 500
                        ToolTip.text: page.keys.raiseLast.hint + "\n" + page.keys.lowerLast.hint
                    }
                    Text {
                        width: parent.width - x
                        text: line.amountText
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideLeft
                        font.pixelSize: 14
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
        Text {
            anchors.centerIn: lines
            visible: page.screen.cart.count === 0
            text: "ເລຶອກສີ້ນຄ້າທີ່ຈະຂາຍ.!"
            font.pixelSize: 16
            color: Theme.text54
        }

        Row {
            id: totalRow
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.bottom: divider.top
            height: 34
            spacing: 8
            Text { text: "ລາຄາທັງຫມົດ:"; font.pixelSize: 16; font.bold: true; anchors.verticalCenter: parent.verticalCenter }
            Text { text: page.screen.totalText; font.pixelSize: 16; font.bold: true; color: Theme.primary; anchors.verticalCenter: parent.verticalCenter }
        }
        Rectangle { id: divider; anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: buttons.top; anchors.bottomMargin: 6; height: 1; color: Theme.border }
        Item {
            id: buttons
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            height: 44
            FilledButton {
                objectName: "payButton"
                anchors.left: parent.left
                height: parent.height
                text: "ຈ່າຍເງິນ"
                leadingIcon: "payments"
                face: Theme.confirm
                ink: Theme.onColor
                enabled: page.screen.cart.count > 0
                activeFocusOnTab: true
                onClicked: page.screen.pay()
                HoverHandler { id: payHover }
                ToolTip.visible: payHover.hovered && page.screen.onTop
                ToolTip.delay: 500
                ToolTip.text: page.keys.pay.hint
            }
            FilledButton {
                objectName: "clearButton"
                anchors.right: parent.right
                height: parent.height
                text: "ລຶບທັງໝົດ"
                leadingIcon: "delete"
                face: Theme.primary
                ink: Theme.onColor
                activeFocusOnTab: true
                onClicked: page.screen.removeAllFromCart()
            }
        }
    }

    // The search: filters the grid as typed; Enter takes a scanned code or the highlighted match.
    Rectangle {
        id: searchBar
        objectName: "searchBar"
        anchors.top: page.wide ? bar.bottom : cartPanel.bottom
        anchors.left: page.wide ? cartPanel.right : parent.left
        anchors.right: parent.right
        height: 56
        color: Theme.background

        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            anchors.topMargin: 8
            anchors.bottomMargin: 4
            radius: 8
            color: Theme.surface
            border.width: search.activeFocus ? 2 : 1
            border.color: search.activeFocus ? page.config.primaryColor : Theme.borderStrong

            Icon {
                id: searchIcon
                name: "search"
                color: Theme.text54
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                HoverHandler { id: searchHover }
                ToolTip.visible: searchHover.hovered && page.screen.onTop
                ToolTip.delay: 500
                ToolTip.text: page.keys.search.hint + "\n" + page.keys.chooseMatch.hint + "\n" + page.keys.addMatch.hint
            }
            TextInput {
                id: search
                objectName: "searchField"
                // A barcode scanner types into this field: the counter decides what a scan is.
                property bool acceptsScans: true
                anchors.left: searchIcon.right
                anchors.leftMargin: 8
                anchors.right: matchCount.left
                anchors.rightMargin: 8
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: 16
                clip: true
                selectByMouse: true
                activeFocusOnTab: true
                text: page.screen.searchText
                onTextEdited: page.screen.searchEdited(text)
                onAccepted: page.screen.searchEntered()
                Keys.onUpPressed: page.screen.moveHighlight(-1)
                Keys.onDownPressed: page.screen.moveHighlight(1)
                Keys.onEscapePressed: page.screen.clearSearch()
                Component.onCompleted: forceActiveFocus()
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    visible: search.text.length === 0
                    text: "ຄົ້ນຫາ ຫຼື ສະແກນລະຫັດສິນຄ້າ"
                    color: Theme.text54
                    font.pixelSize: 16
                    elide: Text.ElideRight
                }
            }
            Text {
                id: matchCount
                objectName: "matchCount"
                anchors.right: clearSearch.visible ? clearSearch.left : parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: !page.screen.loading
                text: page.screen.matchCountText
                font.pixelSize: 13
                color: Theme.text54
            }
            Item {
                id: clearSearch
                objectName: "clearSearch"
                visible: page.screen.searchText.length > 0
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                Icon { anchors.centerIn: parent; name: "close"; color: Theme.text54 }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.clearSearch() }
            }
        }
    }

    // Asked for when the counter comes back on top: the field takes the keyboard once it shows.
    function focusSearchField() { search.forceActiveFocus() }
    // After the event that brought the counter back has been handled.
    Timer { id: focusTimer; interval: 0; onTriggered: page.focusSearchField() }
    Connections {
        target: page.screen
        function onFocusSearch() { focusTimer.start() }
    }

    Shortcut {
        sequence: page.keys.search.sequence
        enabled: page.screen.onTop && !drawer.opened
        onActivated: page.screen.requestSearchFocus()
    }
    Shortcut {
        sequence: page.keys.raiseLast.sequence
        enabled: page.screen.onTop && !drawer.opened
        onActivated: page.screen.raiseLastLine()
    }
    Shortcut {
        sequence: page.keys.lowerLast.sequence
        enabled: page.screen.onTop && !drawer.opened
        onActivated: page.screen.lowerLastLine()
    }
    Shortcut {
        sequence: page.keys.removeLast.sequence
        enabled: page.screen.onTop && !drawer.opened
        onActivated: page.screen.removeLastLine()
    }
    Shortcut {
        sequence: page.keys.pay.sequence
        enabled: page.screen.onTop && !drawer.opened
        onActivated: page.screen.pay()
    }

    // The server could not be reached: the grid shows the kept catalogue, and says so above it.
    Rectangle {
        id: offlineBar
        objectName: "offlineBar"
        anchors.top: searchBar.bottom
        anchors.left: page.wide ? cartPanel.right : parent.left
        anchors.right: parent.right
        visible: page.screen.offline
        height: visible ? offlineText.implicitHeight + 12 : 0
        color: Theme.warning
        Text {
            id: offlineText
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            text: page.screen.offlineText
            color: Theme.onColor
            font.pixelSize: 14
            font.bold: true
            wrapMode: Text.Wrap
        }
    }

    Item {
        id: gridArea
        anchors.top: offlineBar.bottom
        anchors.left: page.wide ? cartPanel.right : parent.left
        anchors.right: parent.right
        anchors.bottom: footer.visible ? footer.top : parent.bottom

        BusyIndicator {
            anchors.centerIn: parent
            visible: page.screen.loading
            running: visible
            Material.accent: page.config.accentColor
        }
        Text {
            anchors.centerIn: parent
            visible: !page.screen.loading && page.screen.products.count === 0
            text: "ບໍ່ມີລາຍການສີນຄ້າ"
            font.pixelSize: 16
            color: Theme.text54
        }
        Text {
            objectName: "noMatch"
            anchors.centerIn: parent
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: !page.screen.loading && page.screen.noMatch
            text: "ບໍ່ພົບສິນຄ້າທີ່ຄົ້ນຫາ"
            font.pixelSize: 16
            color: Theme.text54
        }

        // Only the tiles in view (and a row beyond) exist at any time.
        GridView {
            id: grid
            objectName: "productGrid"
            anchors.fill: parent
            anchors.margins: 4
            visible: !page.screen.loading
            clip: true
            model: page.screen.matches
            currentIndex: page.screen.highlightedMatch
            highlightFollowsCurrentItem: false
            onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, GridView.Contain)
            readonly property int columns: page.wide ? 4 : 2
            cellWidth: Math.floor(width / columns)
            cellHeight: 280
            cacheBuffer: 280
            boundsBehavior: Flickable.StopAtBounds
            delegate: Item {
                id: tile
                required property int index
                required property string name
                required property string priceText
                required property string badge
                required property string photo
                width: grid.cellWidth
                height: grid.cellHeight
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: 8
                    color: Theme.surface
                    border.width: tile.index === page.screen.highlightedMatch ? 3 : 1
                    border.color: tile.index === page.screen.highlightedMatch ? page.config.primaryColor : Theme.border
                    clip: true

                    Item {
                        id: picture
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 6
                        height: Math.min(Math.max(page.height * 0.2, 150), 200)
                        Image {
                            id: photoImage
                            objectName: "productPhoto"
                            anchors.fill: parent
                            source: tile.photo
                            asynchronous: true
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: 200
                            sourceSize.height: 200
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: tile.photo.length === 0 || photoImage.status === Image.Error
                            name: "image"
                            size: 150
                            color: Theme.inactive
                        }
                    }
                    Column {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: picture.bottom
                        anchors.margins: 8
                        spacing: 2
                        Text {
                            width: parent.width
                            text: tile.name
                            font.pixelSize: 15
                            font.bold: true
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            width: parent.width
                            text: tile.priceText
                            font.pixelSize: 14
                            color: Theme.primary
                            elide: Text.ElideRight
                        }
                    }
                    Rectangle {
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 6
                        width: Math.min(badgeText.implicitWidth + 12, parent.width - 12)
                        height: badgeText.implicitHeight + 4
                        radius: height / 2
                        color: Theme.alert
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, parent.width - 8)
                            text: tile.badge
                            color: Theme.onColor
                            font.pixelSize: 12
                            font.bold: true
                            elide: Text.ElideRight
                        }
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.addMatchAt(tile.index) }
                }
            }
        }
    }

    FooterBar {
        id: footer
        visible: !page.screen.forOrder
        menu: page.screen.menuFooter
        config: page.config
    }

    MenuLeftDrawer {
        id: drawer
        menu: page.screen.menuLeft
        config: page.config
    }
}
