import QtQuick
import "../kit"
import Brisko as Brisko

// The sales export: the range of days, then the format, which starts it.
Rectangle {
    id: dialog
    required property Brisko.SaleExportState screen
    property var route
    width: parent ? parent.width : 360
    implicitHeight: column.implicitHeight + 48
    height: implicitHeight
    radius: 16
    color: Theme.surface

    MouseArea { anchors.fill: parent }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 12

        Text {
            width: parent.width
            text: "ສົ່ງອອກລາຍງານການຂາຍ"
            font.pixelSize: 20
            font.bold: true
            color: Theme.text87
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        DateField {
            objectName: "exportStart"
            width: parent.width
            label: "ເລືອກວັນທີເລີ່ມ"
            text: dialog.screen.range.startText
            onEdited: (text) => dialog.screen.range.startText = text
            onCalendar: dialog.screen.range.pickDate(0)
        }
        DateField {
            objectName: "exportEnd"
            width: parent.width
            label: "ເລືອກວັນທີສີ້ນສຸດ"
            text: dialog.screen.range.endText
            onEdited: (text) => dialog.screen.range.endText = text
            onCalendar: dialog.screen.range.pickDate(1)
        }
        Text {
            objectName: "exportError"
            visible: dialog.screen.error.length > 0
            width: parent.width
            text: dialog.screen.error
            font.pixelSize: 14
            color: Theme.error
            wrapMode: Text.Wrap
        }
        ExportButtons {
            anchors.horizontalCenter: parent.horizontalCenter
            onChosen: (format) => dialog.screen.exportAs(format)
        }
        FilledButton {
            objectName: "exportClose"
            anchors.right: parent.right
            text: "ປິດ"
            height: 40
            fontSize: 15
            face: Theme.surface
            ink: Theme.info
            border.width: 0
            onClicked: dialog.screen.close()
        }
    }
}
