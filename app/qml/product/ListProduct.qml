import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// The catalogue: one card per product, the add button, the side menu and the bottom bar.
Rectangle {
    id: page
    required property Brisko.ListProductState screen
    readonly property var config: screen.config
    color: Theme.background

    AppBar {
        id: bar
        title: "ລາຍການສີນຄ້າ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "menu"
        onLeading: drawer.open()
    }

    BusyIndicator {
        anchors.centerIn: list
        visible: page.screen.loading
        running: visible
        Material.accent: page.config.primaryColor
    }

    Text {
        anchors.centerIn: list
        visible: !page.screen.loading && page.screen.products.count === 0
        text: "ບໍ່ມີລາຍການສີນຄ້າ"
        font.pixelSize: 16
        color: Theme.text87
    }

    ListView {
        id: list
        objectName: "productList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        visible: !page.screen.loading
        clip: true
        topMargin: 8
        bottomMargin: 88
        spacing: 8
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: page.screen.products
        // The cards keep to a readable width, centred on a wide window.
        delegate: ProductCard {
            width: Math.min(list.width, Theme.cardMaxWidth)
            x: (list.width - width) / 2
            screen: page.screen
        }
        ScrollBar.vertical: ScrollBar { }
    }

    NumberAnimation {
        id: toTop
        target: list
        property: "contentY"
        easing.type: Easing.InOutQuad
    }
    Connections {
        target: page.screen
        function onScrollToTopRequested(durationMs) {
            toTop.stop();
            toTop.duration = durationMs;
            toTop.to = list.originY - list.topMargin;
            toTop.start();
        }
    }

    // The add button.
    Rectangle {
        anchors.right: parent.right
        anchors.bottom: footer.top
        anchors.margins: 16
        width: 56; height: 56; radius: 16
        z: 3
        color: addArea.pressed ? Qt.darker(page.config.primaryColor, 1.2) : page.config.primaryColor
        Rectangle { z: -1; y: 3; width: parent.width; height: parent.height; radius: parent.radius; color: Theme.shadow }
        Icon { anchors.centerIn: parent; name: "add"; color: Theme.onColor }
        MouseArea { id: addArea; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.addProduct() }
    }

    FooterBar {
        id: footer
        menu: page.screen.menuFooter
        config: page.config
    }

    MenuLeftDrawer {
        id: drawer
        menu: page.screen.menuLeft
        config: page.config
    }
}
