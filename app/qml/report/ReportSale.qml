import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// Past sales: a card per day, a block per sale, the search panel under the title bar.
Rectangle {
    id: page
    required property Brisko.ReportSaleState screen
    readonly property var config: screen.config
    color: Theme.background

    AppBar {
        id: bar
        title: "ການຂາຍຜ່ານມາ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "menu"
        trailingIcon: "search"
        onLeading: drawer.open()
        onTrailing: page.screen.toggleSearch()
    }

    BusyIndicator {
        objectName: "loading"
        anchors.centerIn: list
        visible: page.screen.loading
        running: visible
        Material.accent: page.config.primaryColor
    }

    Text {
        objectName: "empty"
        anchors.centerIn: list
        visible: !page.screen.loading && page.screen.rows.count === 0
        text: "ບໍ່ມີຂໍ້ມູນ"
        font.pixelSize: 16
        font.bold: true
        color: Theme.text54
    }

    ListView {
        id: list
        objectName: "saleList"
        anchors.top: bar.bottom
        anchors.topMargin: page.screen.listTopMargin
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        visible: !page.screen.loading
        clip: true
        bottomMargin: 16
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: page.screen.rows
        delegate: SaleRow {
            width: list.width
            screen: page.screen
            windowWidth: page.width
        }
        onAtYEndChanged: if (atYEnd && count > 0) page.screen.reachedEnd()
        ScrollBar.vertical: ScrollBar { }

        NumberAnimation {
            id: toTop
            target: list
            property: "contentY"
            to: list.originY
            duration: 300
            easing.type: Easing.InOutQuad
        }
        Connections {
            target: page.screen
            function onScrollToTop() { toTop.restart() }
        }
    }

    // The search panel: the day field with its calendar button, and the search button.
    Rectangle {
        objectName: "searchPanel"
        visible: page.screen.searchShown
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 140
        color: Theme.surface
        z: 4
        Column {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 6
            spacing: 4
            DateField {
                width: parent.width
                label: "ວັນທີ"
                text: page.screen.dateText
                onEdited: (text) => page.screen.dateText = text
                onCalendar: page.screen.pickDate()
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                SearchButton {
                    color: page.config.primaryColor
                    onClicked: page.screen.search()
                }
                // The export of a range of days, chosen in its dialog.
                Rectangle {
                    objectName: "exportSales"
                    width: exportLabel.implicitWidth + 36
                    height: 44
                    radius: 8
                    color: Theme.surface
                    border.color: Theme.borderStrong
                    Row {
                        id: exportLabel
                        anchors.centerIn: parent
                        spacing: 4
                        Icon { name: "download"; color: Theme.info; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: "ສົ່ງອອກ"; font.pixelSize: 14; font.bold: true; color: Theme.info; anchors.verticalCenter: parent.verticalCenter }
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.openExport() }
                }
            }
        }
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
