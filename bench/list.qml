// The list of `vosa-bench list`, made in Qt Quick, so that bench/run can set the two side by side: a picture behind,
// a header and a footer over the rows, and rows of a band, two pictures and two lines of text, 90 high. The list moves
// 12 a frame and turns at its ends.
//
//     qml list.qml -- FRAMES ROWS RESOURCES
//
// RESOURCES is the folder of the app's pictures. It quits once it has put that many frames on the display.
import QtQuick
import QtQuick.Window

Window {
    id: window

    readonly property var given: Qt.application.arguments.slice(-3)
    readonly property int frames: Number(given[0])
    readonly property int rows: Number(given[1])
    readonly property string folder: "file://" + given[2] + "/"
    readonly property var icons: ["cat_icons/shopping.png", "cat_icons/reminder.png", "cat_icons/messages.png",
                                  "cat_icons/tv.png"]
    property int shown: 0
    property int direction: 1

    width: 480
    height: 854
    visible: true
    color: "black"

    Image {
        anchors.centerIn: parent
        source: folder + "main_bg.jpg"
    }

    ListView {
        id: list

        y: 120
        width: 480
        height: 644
        model: rows
        interactive: false
        delegate: Item {
            required property int index

            width: 480
            height: 90

            Rectangle {
                anchors.centerIn: parent
                width: 480
                height: 88
                color: "white"
                opacity: 0.35
            }
            Image {
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 62
                height: 62
                source: folder + icons[index % icons.length]
            }
            Text {
                x: 102
                y: 45 - 12 - height / 2
                color: "white"
                font.family: "Roboto"
                font.weight: Font.Medium
                font.pixelSize: 24
                text: "Item number " + (index + 1)
            }
            Text {
                x: 102
                y: 45 + 14 - height / 2
                color: "white"
                font.family: "Roboto"
                font.pixelSize: 14
                text: "Added by Mari at " + (8 + index % 12) + ":" + String(index % 60).padStart(2, "0")
            }
            Image {
                x: 480 - 20 - 46
                anchors.verticalCenter: parent.verticalCenter
                width: 46
                height: 46
                source: folder + "circle.png"
            }
        }
    }

    Rectangle {
        width: 480
        height: 120
        color: "#1F6F8B"
    }
    Rectangle {
        y: 854 - 90
        width: 480
        height: 90
        color: "#16425B"
    }

    onFrameSwapped: {
        if (++shown >= frames)
            Qt.quit();
        const end = Math.max(0, list.contentHeight - list.height);
        const next = list.contentY + direction * 12;
        if (next > end || next < 0)
            direction = -direction;
        list.contentY = Math.min(Math.max(next, 0), end);
    }
}
