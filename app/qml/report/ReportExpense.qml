import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// The shop's expenses: a range of days, its totals per category and per month, the expenses
// themselves with edit and delete, and the editor over them.
Rectangle {
    id: page
    required property Brisko.ReportExpenseState screen
    readonly property var config: screen.config
    readonly property bool wide: width >= 900
    color: Theme.background

    AppBar {
        id: bar
        title: "ລາຍງານລາຍຈ່າຍ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "menu"
        trailingIcon: "add"
        onLeading: drawer.open()
        onTrailing: page.screen.addExpense()
    }

    Flickable {
        id: body
        objectName: "expenseBody"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 16
            y: 16
            width: Math.min(body.width - 32, 960)
            spacing: 12

            RangeFields {
                width: parent.width
                range: page.screen.range
                wide: page.wide
                buttonColor: page.config.primaryColor
                onSearch: page.screen.search()
            }

            Flow {
                width: parent.width
                spacing: 8
                ExportButtons {
                    onChosen: (format) => page.screen.exportReport(format)
                }
                // The categories the editor offers, on their own screen.
                Rectangle {
                    objectName: "editCategories"
                    width: categoriesLabel.implicitWidth + 36
                    height: 44
                    radius: 8
                    color: Theme.surface
                    border.color: Theme.borderStrong
                    Row {
                        id: categoriesLabel
                        anchors.centerIn: parent
                        spacing: 4
                        Icon { name: "edit"; color: Theme.info; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: "ແກ້ໄຂໝວດລາຍຈ່າຍ"; font.pixelSize: 14; font.bold: true; color: Theme.info; anchors.verticalCenter: parent.verticalCenter }
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.editCategories() }
                }
            }

            Rectangle {
                objectName: "expenseTotals"
                width: parent.width
                height: totals.implicitHeight + 24
                radius: 8
                color: Theme.surface
                border.color: Theme.border
                Column {
                    id: totals
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 12
                    Item {
                        width: parent.width
                        height: 28
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "ລວມລາຍຈ່າຍ:"
                            font.pixelSize: 16
                            font.bold: true
                            color: Theme.textBlack
                        }
                        Text {
                            objectName: "expenseTotal"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.screen.totalText
                            font.pixelSize: 18
                            font.bold: true
                            color: Theme.figureRed
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 24
                        TotalBars {
                            width: page.wide ? (totals.width - 24) / 2 : totals.width
                            title: "ຕາມປະເພດ"
                            rows: page.screen.categoryTotals
                        }
                        TotalBars {
                            width: page.wide ? (totals.width - 24) / 2 : totals.width
                            title: "ຕາມເດືອນ"
                            rows: page.screen.monthTotals
                            barColor: Theme.secondary
                        }
                    }
                }
            }

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.screen.loading && page.screen.rows.length === 0
                running: visible
                Material.accent: page.config.primaryColor
            }

            Text {
                visible: !page.screen.loading && page.screen.rows.length === 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "ບໍ່ມີຂໍ້ມູນ"
                font.pixelSize: 16
                font.bold: true
                color: Theme.inactive
            }

            Repeater {
                model: page.screen.rows
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property var modelData
                    objectName: "expense" + index
                    width: column.width
                    height: Math.max(64, lines.implicitHeight + 20)
                    radius: 8
                    color: Theme.surface
                    border.color: Theme.border
                    Column {
                        id: lines
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 24 - actions.width - 8
                        spacing: 2
                        Item {
                            width: parent.width
                            height: categoryText.implicitHeight
                            Text {
                                id: categoryText
                                text: row.modelData.category
                                font.pixelSize: 15
                                font.bold: true
                                color: Theme.text87
                            }
                            Text {
                                anchors.right: parent.right
                                text: row.modelData.amount
                                font.pixelSize: 15
                                font.bold: true
                                color: Theme.figureRed
                            }
                        }
                        Text {
                            text: row.modelData.date
                            font.pixelSize: 13
                            color: Theme.text54
                        }
                        Text {
                            visible: text.length > 0
                            width: parent.width
                            text: row.modelData.note
                            font.pixelSize: 13
                            color: Theme.text54
                            wrapMode: Text.Wrap
                        }
                    }
                    Row {
                        id: actions
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Item {
                            objectName: "editExpense" + row.index
                            width: 40
                            height: 40
                            Icon { anchors.centerIn: parent; name: "edit"; color: Theme.infoLight }
                            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.editExpense(row.index) }
                        }
                        Item {
                            objectName: "deleteExpense" + row.index
                            width: 40
                            height: 40
                            Icon { anchors.centerIn: parent; name: "delete"; color: Theme.alert }
                            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.deleteExpense(row.index) }
                        }
                    }
                }
            }

            // The range holds more expenses than are listed: the next page.
            FilledButton {
                objectName: "moreExpenses"
                visible: page.screen.hasMore
                anchors.horizontalCenter: parent.horizontalCenter
                text: "ໂຫຼດເພີ່ມ"
                leadingIcon: "expand_more"
                height: 40
                fontSize: 15
                face: Theme.surface
                ink: Theme.info
                onClicked: page.screen.loadMore()
            }
        }
    }

    // The editor, over the list and the bottom bar.
    Rectangle {
        objectName: "expenseEditor"
        anchors.fill: parent
        // Above the bottom bar (z 5), under the side menu.
        z: 6
        visible: page.screen.editing
        color: Theme.scrim
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(480, parent.width - 32)
            height: editor.implicitHeight + 32
            radius: 12
            color: Theme.surface
            Column {
                id: editor
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10
                Text {
                    text: page.screen.editorTitle
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.textBlack
                }
                DateField {
                    width: parent.width
                    label: "ວັນທີ"
                    text: page.screen.editDate
                    onEdited: (text) => page.screen.editDate = text
                    onCalendar: page.screen.pickEditDate()
                }
                Column {
                    width: parent.width
                    Text { text: "ຈຳນວນເງິນ (ກີບ)"; font.pixelSize: 12; color: Theme.text54 }
                    TextField {
                        objectName: "expenseAmount"
                        width: parent.width
                        text: page.screen.editAmount
                        placeholderText: "0"
                        font.pixelSize: 15
                        inputMethodHints: Qt.ImhDigitsOnly
                        onTextEdited: page.screen.editAmount = text
                    }
                }
                Text { text: "ປະເພດ"; font.pixelSize: 12; color: Theme.text54 }
                Flow {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: page.screen.categories
                        delegate: Rectangle {
                            id: choice
                            required property int index
                            required property string modelData
                            objectName: "category" + index
                            readonly property bool chosen: page.screen.editCategory === index
                            width: choiceText.implicitWidth + 24
                            height: 34
                            radius: 17
                            color: chosen ? Theme.primary : Theme.surface
                            border.color: Theme.borderStrong
                            Text {
                                id: choiceText
                                anchors.centerIn: parent
                                text: choice.modelData
                                font.pixelSize: 14
                                color: choice.chosen ? Theme.onColor : Theme.text87
                            }
                            MouseArea { anchors.fill: parent; onClicked: page.screen.editCategory = choice.index }
                        }
                    }
                }
                Column {
                    width: parent.width
                    Text { text: "ໝາຍເຫດ"; font.pixelSize: 12; color: Theme.text54 }
                    TextField {
                        objectName: "expenseNote"
                        width: parent.width
                        text: page.screen.editNote
                        font.pixelSize: 15
                        onTextEdited: page.screen.editNote = text
                    }
                }
                Text {
                    objectName: "expenseError"
                    visible: text.length > 0
                    width: parent.width
                    text: page.screen.editError
                    font.pixelSize: 14
                    color: Theme.error
                    wrapMode: Text.Wrap
                }
                Row {
                    anchors.right: parent.right
                    spacing: 8
                    FilledButton {
                        objectName: "cancelExpense"
                        text: "ຍົກເລີກ"
                        ink: Theme.textAction
                        onClicked: page.screen.cancelEdit()
                    }
                    FilledButton {
                        objectName: "saveExpense"
                        text: "ບັນທຶກ"
                        enabled: !page.screen.saving
                        face: Theme.confirm
                        ink: Theme.onColor
                        onClicked: page.screen.saveExpense()
                    }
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
