// Settings files: the record written, the round trip, the secrets left out, the refusals.

#include "app/Settings_File_Box.h"
#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File.h"
#include "link/Settings_File_Image.h"
#include "settings/General_Settings_Widget.h"
#include "support/Box_Script.h"
#include "widgets/CustomComboBox.h"
#include "widgets/File_Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// a record whose every byte differs from its neighbours, secrets included
Device_Settings patterned_settings()
{
    // The record is 1766 bytes, 12 fewer than the file. Adding 7 each step changes every byte from
    // its neighbour modulo 256: byte 0 is 3, byte 1 is 10, byte 36 is 255, byte 37 is 6. A byte
    // copied from the wrong offset therefore shows up in the comparisons.
    QByteArray bytes(1766, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + 3) & 0xFF);
    return Device_Settings::from_bytes(bytes);
}

// An unreadable or missing file yields an empty array, so a comparison fails rather than the
// helper.
QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// This returns true only if the file opened and every byte was written.
bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// a settings image that already holds something, to see that a refusal leaves it alone
Settings_File_Image earlier_image()
{
    // Two fields are set so that comparing bytes later shows a refused load left the image as it
    // was.
    Settings_File_Image image;
    image.set_value(Settings_Field_Table::field("serial_number"), 4242);
    image.set_value(Settings_Field_Table::field("float_voltage"), 5400);
    return image;
}

}

// The temporary folder lives as long as the test object, so every slot and row shares it. Rows
// that reuse a name must clear what an earlier row left.
class Test_Settings_File : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void saved_file_holds_the_record_without_secrets()
    {
        const Device_Settings settings = patterned_settings();
        const QString path = dir.filePath(QStringLiteral("a.krd7set"));
        const Settings_File_Result r = Settings_File::save(path, settings);
        QVERIFY(r.ok);
        QCOMPARE(r.title, QStringLiteral("Сохранение настроек"));
        QCOMPARE(r.text, QStringLiteral("Файл успешно сохранен"));
        QVERIFY(!r.critical);

        const QByteArray file = read_file(path);
        QCOMPARE(file.size(), 1778);
        QCOMPARE(file.left(4), QByteArray::fromHex("7f9a5403"));
        // the secret fields and the read-only values are zero whatever the record holds
        const QList<QPair<int, int>> zero = {{4, 6},     {14, 4},    {1344, 6}, {1472, 20},
                                             {1570, 20}, {1600, 20}, {1630, 20}, {1654, 6}};
        // Each pair is a file offset and a length whose bytes must all be zero.
        for (const auto &z : zero)
            QCOMPARE(file.mid(z.first, z.second), QByteArray(z.second, '\0'));
        // every other byte is the record's, at its file offset
        const QList<QPair<int, int>> kept = {{10, 4},     {18, 1326},  {1350, 122}, {1492, 78},
                                             {1590, 10},  {1620, 10},  {1650, 4},   {1660, 118}};
        int bytes_kept = 0;
        for (const auto &k : kept) {
            // Before file offset 1660 the file runs 6 bytes ahead of the record, and from there 12
            // bytes ahead. So file offset 10 holds record byte 4, and file offset 1660 holds
            // record byte 1648.
            const int record_offset = k.first < 1660 ? k.first - 6 : k.first - 12;
            QCOMPARE(file.mid(k.first, k.second), settings.bytes().mid(record_offset, k.second));
            bytes_kept += k.second;
        }
        // Kept bytes total 1672. With the 4 magic bytes and the 102 zeroed bytes (4 + 6 + 20 + 60
        // + 12), that is 1778, so the two lists together with the magic cover the whole file with
        // nothing left over.
        QCOMPARE(bytes_kept + 4 + 4 + 6 + 20 + 60 + 12, 1778);
    }

    void load_gives_back_every_field_but_the_secrets()
    {
        const Device_Settings settings = patterned_settings();
        const QString path = dir.filePath(QStringLiteral("round.krd7set"));
        QVERIFY(Settings_File::save(path, settings).ok);

        Settings_File_Image image;
        // A successful load carries no message text, so nothing is shown to the user.
        const Settings_File_Result r = Settings_File::load(path, image);
        QVERIFY(r.ok);
        QVERIFY(r.text.isEmpty());
        for (const Settings_Field &f : Settings_Field_Table::fields()) {
            // Fields outside the register images are not compared. Secret fields must come back as
            // zeros, and every other field must come back as the record held it.
            if (!f.in_register_images())
                continue;
            const QByteArray expected = f.is_secret() ? QByteArray(f.size(), '\0') : settings.field_bytes(f);
            QVERIFY2(image.field_bytes(f) == expected, f.name);
        }
    }

    void general_tab_shows_the_file_values()
    {
        Device_Settings settings;
        General_Settings_Widget tab;
        tab.serial_edit->setText(QStringLiteral("654321"));
        tab.description_edit->setText(QStringLiteral("Щит №2"));
        tab.time_zone_combo->setCurrentIndex(71); // +05:45
        tab.summer_time_check->setChecked(true);
        tab.menu_password_edit->setText(QStringLiteral("9876"));
        // The tab writes its values into the record, and those are the values that get saved and
        // then loaded into a fresh tab.
        tab.write_to_settings(settings);
        const QString path = dir.filePath(QStringLiteral("general.krd7set"));
        QVERIFY(Settings_File::save(path, settings).ok);

        Settings_File_Image image;
        QVERIFY(Settings_File::load(path, image).ok);
        General_Settings_Widget shown;
        shown.fill(image);
        QCOMPARE(shown.serial_edit->text(), QStringLiteral("654321"));
        QCOMPARE(shown.description_edit->text(), QStringLiteral("Щит №2"));
        QCOMPARE(shown.time_zone_combo->currentText(), QStringLiteral("+05:45"));
        QVERIFY(shown.summer_time_check->isChecked());
        // the menu password is a secret: not in the file, never shown
        QVERIFY(shown.menu_password_edit->text().isEmpty());
        // Looks for the menu password as raw bytes anywhere in the file, not just at the field's
        // offset.
        QVERIFY(!read_file(path).contains("9876"));
    }

    void bad_files_are_refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<QString>("text");
        // The base content is a valid-length file starting with the magic. Every row that uses it
        // changes only its length or the magic.
        QByteArray good(1778, '\x11');
        good.replace(0, 4, QByteArray::fromHex("7f9a5403"));
        QByteArray wrong_magic = good;
        // Changing only the last magic byte must be enough to refuse the file.
        wrong_magic[3] = '\x04';
        const QString wrong = QStringLiteral("Открыт неверный файл");
        const QString unreadable = QStringLiteral("Не удалось открыть файл");
        QTest::newRow("wrong magic") << "magic.krd7set" << wrong_magic << wrong;
        QTest::newRow("zero magic") << "zero.krd7set" << QByteArray(1778, '\0') << wrong;
        // Length is checked exactly: 1777, 4, 1779 and 0 bytes are all refused as the wrong file,
        // the same answer as a bad magic.
        QTest::newRow("one byte short") << "short.krd7set" << good.left(1777) << wrong;
        QTest::newRow("magic only") << "magic_only.krd7set" << good.left(4) << wrong;
        QTest::newRow("one byte long") << "long.krd7set" << good + '\0' << wrong;
        // QByteArray("") is empty but not null, so this row writes a zero-byte file. The null rows
        // below write nothing at all.
        QTest::newRow("empty") << "empty.krd7set" << QByteArray("") << wrong;
        QTest::newRow("missing") << "missing.krd7set" << QByteArray() << unreadable;
        // An empty name makes the path the temporary folder itself, which cannot be read as a
        // file.
        QTest::newRow("folder") << "" << QByteArray() << unreadable;
    }

    void bad_files_are_refused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
        if (!content.isNull())
            QVERIFY(write_file(path, content));

        Settings_File_Image image = earlier_image();
        const QByteArray earlier = image.bytes();
        const Settings_File_Result r = Settings_File::load(path, image);
        QVERIFY(!r.ok);
        QVERIFY(r.critical);
        QCOMPARE(r.title, QStringLiteral("Ошибка"));
        QCOMPARE(r.text, text);
        // A refused load must not touch the image passed in, whatever the reason.
        QCOMPARE(image.bytes(), earlier);

        Box_Script boxes;
        boxes.expect(QStringLiteral("Ошибка"));
        // A critical result is shown as a critical box whose text is the result's text.
        Settings_File_Box::show(nullptr, r);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("critical"));
        QCOMPARE(boxes.seen[0].text, text);
    }

    // a named pipe, a device, a link to either: refused with "Не удалось открыть файл" before
    // anything opens them; before, the window waited for a writer to the pipe
    void special_files_are_refused_unopened_data()
    {
        QTest::addColumn<QString>("kind");
        // taken says whether the load should succeed. Only the link to a regular settings file
        // should.
        QTest::addColumn<bool>("taken");
        QTest::newRow("named pipe") << "pipe" << false;
        QTest::newRow("link to a named pipe") << "pipe link" << false;
        QTest::newRow("device") << "device" << false;
        QTest::newRow("link to a device") << "device link" << false;
        QTest::newRow("link to a settings file") << "file link" << true;
    }

    void special_files_are_refused_unopened()
    {
        QFETCH(QString, kind);
        QFETCH(bool, taken);
        const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe.krd7set")));
        const QString file = dir.filePath(QStringLiteral("good.krd7set"));
        QByteArray good(1778, '\x22');
        good.replace(0, 4, QByteArray::fromHex("7f9a5403"));
        QVERIFY(write_file(file, good));
        ::unlink(pipe.constData());
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        QString path = dir.filePath(QStringLiteral("link.krd7set"));
        QFile::remove(path);
        if (kind == "pipe")
            path = QFile::decodeName(pipe);
        else if (kind == "device")
            path = QStringLiteral("/dev/zero");
        else
            QVERIFY(QFile::link(kind == "pipe link" ? QFile::decodeName(pipe)
                                : kind == "device link" ? QStringLiteral("/dev/zero") : file, path));

        // whoever opens the pipe to read is let go at once, and noted: nothing may wait on it
        std::atomic<bool> stop{false};
        std::atomic<bool> pipe_opened{false};
        // Opening a FIFO for writing with O_NONBLOCK succeeds only while some reader has it open.
        // A success therefore means the load opened the pipe, and the open also releases a reader
        // that was blocked waiting for a writer. The pause is 1 ms.
        std::thread writer([&]() {
            const timespec pause{0, 1000000};
            while (!stop) {
                const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    pipe_opened = true;
                    ::close(fd);
                }
                nanosleep(&pause, nullptr);
            }
        });
        Settings_File_Image image = earlier_image();
        const QByteArray earlier = image.bytes();
        const Settings_File_Result r = Settings_File::load(path, image);
        // The thread is stopped and joined before any check, so it never outlives the locals it
        // reads.
        stop = true;
        writer.join();

        // The pipe exists in every row, so this checks in each of them that the load never opened
        // it for reading.
        QVERIFY(!pipe_opened);
        QCOMPARE(r.ok, taken);
        if (taken) {
            // The linked file is read through the link: its 0x22 bytes show up at the same offsets
            // in the image.
            QCOMPARE(image.bytes().mid(18, 8), good.mid(18, 8));
            return;
        }
        QCOMPARE(r.title, QStringLiteral("Ошибка"));
        QCOMPARE(r.text, QStringLiteral("Не удалось открыть файл"));
        QCOMPARE(image.bytes(), earlier);
    }

    void secrets_in_a_file_are_not_taken()
    {
        QByteArray file(1778, '\x33');
        file.replace(0, 4, QByteArray::fromHex("7f9a5403"));
        const QString path = dir.filePath(QStringLiteral("secrets.krd7set"));
        QVERIFY(write_file(path, file));
        Settings_File_Image image;
        QVERIFY(Settings_File::load(path, image).ok);
        for (const Settings_Field &f : Settings_Field_Table::secret_fields())
            QCOMPARE(image.field_bytes(f), QByteArray(f.size(), '\0'));
        QCOMPARE(image.bytes().mid(4, 6), QByteArray(6, '\0'));
        QCOMPARE(image.bytes().mid(1654, 6), QByteArray(6, '\0'));
        // Non-secret fields take the file's bytes. A four-byte field full of 0x33 reads as
        // 0x33333333.
        QCOMPARE(image.value(Settings_Field_Table::field("serial_number")), qint64(0x33333333));
    }

    void failed_save_is_reported_and_keeps_the_older_file()
    {
        const Device_Settings settings = patterned_settings();
        const Settings_File_Result r =
            Settings_File::save(dir.filePath(QStringLiteral("no/such/folder/x.krd7set")), settings);
        // A failed save is not critical: it is reported with the save title, not "Ошибка".
        QVERIFY(!r.ok);
        QVERIFY(!r.critical);
        QCOMPARE(r.title, QStringLiteral("Сохранение настроек"));
        QCOMPARE(r.text, QStringLiteral("Не удалось сохранить настройки"));

        // a path that is a folder cannot be replaced; the folder's file stays
        const QString folder = dir.filePath(QStringLiteral("taken.krd7set"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(write_file(folder + QStringLiteral("/inside"), "keep"));
        // Saving over a folder must fail and must not replace the folder or remove what is inside
        // it.
        QVERIFY(!Settings_File::save(folder, settings).ok);
        QCOMPARE(read_file(folder + QStringLiteral("/inside")), QByteArray("keep"));

        Box_Script boxes;
        boxes.expect(QStringLiteral("Сохранение настроек"));
        Settings_File_Box::show(nullptr, r);
        QCOMPARE(boxes.seen.size(), 1);
        // A non-critical result is shown as an information box.
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("information"));
    }

    void save_replaces_an_older_file_whole()
    {
        const QString path = dir.filePath(QStringLiteral("older.krd7set"));
        QVERIFY(write_file(path, QByteArray(5000, 'x')));
        // The 5000-byte file shrinks to 1778, so the save replaces the file whole rather than
        // overwriting its start.
        QVERIFY(Settings_File::save(path, patterned_settings()).ok);
        QCOMPARE(read_file(path).size(), 1778);
    }

    void file_dialogs_answer_through_the_helper()
    {
        Box_Script boxes;
        const QString name = Settings_File::default_name(1234, QStringLiteral("05.03.2024 14:07:09"));
        QString proposed;
        const QString chosen = dir.filePath(QStringLiteral("chosen.krd7set"));
        // The scripted answer checks the dialog's filter and save mode, records the name it
        // proposed, then picks another path. save_path must return that picked path.
        boxes.expect(QStringLiteral("Сохранить настройки"), true, [&](QDialog *d) {
            auto *dialog = qobject_cast<QFileDialog *>(d);
            QVERIFY(dialog);
            QCOMPARE(dialog->nameFilters(), QStringList{Settings_File::filter()});
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            proposed = dialog->selectedFiles().value(0);
            dialog->selectFile(chosen);
        });
        QCOMPARE(File_Dialogs::save_path(nullptr, QStringLiteral("Сохранить настройки"), name,
                                         Settings_File::filter()),
                 chosen);
        // the proposed name gets the filter's extension, so the open dialog lists the file
        QCOMPARE(QFileInfo(proposed).fileName(), name + QStringLiteral(".krd7set"));
        QCOMPARE(QFileInfo(proposed).absolutePath(), QDir::currentPath());

        // Rejecting the open dialog gives an empty path, which callers take as no file chosen.
        boxes.expect(QStringLiteral("Загрузить настройки"), false);
        QVERIFY(File_Dialogs::open_path(nullptr, QStringLiteral("Загрузить настройки"), QDir::currentPath(),
                                        Settings_File::filter())
                    .isEmpty());
        BOX_SCRIPT_CLEAN(boxes);
    }

    void default_name()
    {
        // The serial is printed in full, and in the timestamp the dots and colons become hyphens
        // and the space an underscore.
        QCOMPARE(Settings_File::default_name(1234, QStringLiteral("05.03.2024 14:07:09")),
                 QStringLiteral("КРД7-1234-настройки_05-03-2024_14-07-09"));
        // The largest 32-bit unsigned serial is printed without wrapping or a sign.
        QCOMPARE(Settings_File::default_name(4294967295u, QStringLiteral("31.12.2099 23:59:59")),
                 QStringLiteral("КРД7-4294967295-настройки_31-12-2099_23-59-59"));
        QCOMPARE(Settings_File::filter(), QStringLiteral("*.krd7set"));
    }

    void reference_copy_drops_secrets_and_read_only_values()
    {
        QByteArray bytes(1778, '\x5A');
        Settings_File_Image image;
        // Without the magic, load_file_bytes refuses the bytes and returns false.
        QVERIFY(!image.load_file_bytes(bytes)); // no magic
        bytes.replace(0, 4, QByteArray::fromHex("7f9a5403"));
        QVERIFY(image.load_file_bytes(bytes));
        // a read fills what a file never carries
        for (const Settings_Field &f : Settings_Field_Table::secret_fields())
            image.set_field_bytes(f, QByteArray(f.size(), '\x77'));
        // The uint16 at offset 4 falls among the bytes a file never carries, so the copy must drop
        // it to zero like the secrets.
        image.set_uint16_at(4, 0x1234);
        const Settings_File_Image copy = Settings_File::reference_copy(image);
        for (const Settings_Field &f : Settings_Field_Table::secret_fields())
            QCOMPARE(copy.field_bytes(f), QByteArray(f.size(), '\0'));
        QCOMPARE(copy.uint16_at(4), quint16(0));
        // Ordinary fields survive the copy: a two-byte field of 0x5A bytes reads back as 0x5A5A.
        QCOMPARE(copy.value(Settings_Field_Table::field("float_voltage")), qint64(0x5A5A));
    }
};

// QTEST_MAIN runs every private slot, and each _data slot feeds the slot of the same name once per
// row.
QTEST_MAIN(Test_Settings_File)
#include "test_settings_file.moc"
