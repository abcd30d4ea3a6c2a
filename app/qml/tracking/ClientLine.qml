import QtQuick
import "../kit"

// The customer's line of a shipment row: the label, then the name, ", " and the phone, bold,
// selectable, in at most two lines. A name too long for that is cut with an ellipsis on the
// first line and the phone stands whole on the second, so that it never drops out of view.
Row {
    id: line
    property string label
    property string name
    property string phone
    width: parent ? parent.width : 300
    readonly property string whole: name + ", " + phone
    readonly property real valueWidth: width - caption.width

    Text {
        id: caption
        text: line.label
        font.pixelSize: 14
        color: Theme.text87
    }
    // Measures the whole line wrapped at the value's width.
    Text {
        id: measure
        visible: false
        width: line.valueWidth
        text: line.whole
        font.pixelSize: 14
        font.bold: true
        wrapMode: Text.Wrap
    }
    TextEdit {
        objectName: "clientWhole"
        visible: measure.lineCount <= 2
        width: line.valueWidth
        readOnly: true
        selectByMouse: true
        text: line.whole
        font.pixelSize: 14
        font.bold: true
        color: Theme.text87
        wrapMode: TextEdit.Wrap
    }
    Column {
        visible: measure.lineCount > 2
        width: line.valueWidth
        Text {
            objectName: "clientName"
            width: parent.width
            text: line.name
            font.pixelSize: 14
            font.bold: true
            color: Theme.text87
            elide: Text.ElideRight
        }
        TextEdit {
            objectName: "clientPhone"
            width: parent.width
            readOnly: true
            selectByMouse: true
            text: ", " + line.phone
            font.pixelSize: 14
            font.bold: true
            color: Theme.text87
        }
    }
}
