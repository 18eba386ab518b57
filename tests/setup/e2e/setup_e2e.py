#!/usr/bin/python3
"""End-to-end tests of the setup program: the real program under wine64, in the build's Wine
session, driven by automation scripts that it runs itself (KALVO_AUTOMATION).

    setup_e2e.py GROUP --session DIR --setup EXE --probes DIR --work DIR
                 [--demo-setup EXE --payload FILE0 ... FILE5 --link-reader EXE --shell-dde EXE
                  --file-holder EXE --skin-paint EXE --skin-package FILE]

GROUP is one of: modes, navigation, language, startup (here), install, uninstall, update
(installation_e2e.py), skin (skin_e2e.py). Each case lays out a folder
as a user would find it (the setup file, perhaps an installation record and an installed
client), runs the program there with a script, and checks the outcome: the script's own
expectations (a failed one ends the program with exit code 3), the dump of the windows, the
log, what other programs saw, and for the install the files, records, group and shortcut in
the session's prefix.

Where only the mode matters, a copy of the program padded past 2,000,000 bytes serves as the
full setup; the install cases use the demo setup file with its payload. The program itself,
well below that size, is the uninstaller copy.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

from e2e_support import (AUTOMATION_FAILED, CLIENT_TITLES, SETUP_STUB_SIZE, WINE_RUN,
                         Harness, check, control, expects, flip_bit_in_chunk, front_page, quoted,
                         walk_nodes, windows_path)
import installation_e2e
import skin_e2e


# ---- the mode decision --------------------------------------------------------------------

MODE_SCRIPT = "wait-idle\ndump start.json\nquit\n"

# The enabled and checked state of "Install program", "Update program", "Uninstall program".
CHOICES = {
    "Install": [(True, True), (False, False), (False, False)],
    "Update": [(False, False), (True, True), (True, False)],
    "Uninstall": [(False, False), (False, False), (True, True)],
    "NoAction": [(False, False), (False, False), (False, False)],
}

# What the action page says when the setup file cannot install: a part of each text, by
# language.
NOTICES = {
    "no-payload": ("carries no program files", "не содержит файлов программы"),
    "damaged": ("The setup file is damaged", "Файл установки повреждён"),
}


def check_notice(dump, notice, language=0):
    """The action page's note on why installing is not offered: hidden without a notice."""
    label = control(dump, "sLabel_no_install")
    if notice is None:
        check(not label["visible"], f"a note is shown: {label['text']!r}")
        return
    check(label["visible"] and NOTICES[notice][language] in label["text"],
          f"the note: visible {label['visible']}, {label['text']!r}")


def mode_case(harness, name, full, probe, record, mode, version_text=None, notice=None):
    """probe: the client's probe variant, or None for no client file; record: whether the
    installation record lies next to the setup file."""
    folder = harness.folder(f"mode-{name}")
    program = harness.place_setup(folder, full)
    client = harness.place_client(folder, probe) if probe else os.path.join(
        folder, "installed", "kalvo.exe")
    if record:
        harness.write_record(folder, windows_path(client))
    run = harness.run(program, MODE_SCRIPT)
    run.passed()
    dump = run.dump("start.json")
    page = front_page(dump)
    window = control(dump, "kalvo_setup")
    check(not window["topmost"], "the window stays topmost")
    if mode == "UninstallFinished":
        check(page == "sPanel_uninstall_completed", f"front page {page}")
        # At once: no start-up wait. A wait of 2 s would lie wholly inside this span; the rest
        # of it is the program's own work, which a loaded machine stretches far less.
        check(run.script_ms is not None and run.script_ms < 2000,
              f"the uninstall-finished page took {run.script_ms} ms after the script started")
        return
    check(page == "sPanel_1_language", f"front page {page}")
    states = [(control(dump, n)["enabled"], control(dump, n)["checked"])
              for n in ("sRadioButton3", "sRadioButton4", "sRadioButton5")]
    check(states == CHOICES[mode], f"choices (enabled, checked) {states}, not those of {mode}")
    check_notice(dump, notice)
    check(control(dump, "sButton_next1a")["enabled"] == (mode != "NoAction"),
          "the action page's Next button")
    check(control(dump, "sLabel_aviable_version")["text"] == "1.1.0.4", "available version")
    if version_text is not None:
        shown = control(dump, "sLabel_curr_version")["text"]
        check(shown == version_text, f"current version shows {shown!r}")
    prepared = [
        not control(dump, "sLabel20")["visible"], not control(dump, "sCheckBox4")["visible"],
        control(dump, "sProgressBar3")["visible"], control(dump, "sLabel16")["visible"],
        not control(dump, "sButton_4_update")["enabled"],
    ]
    if mode == "Update":
        check(all(prepared) and control(dump, "sProgressBar3")["position"] == 10,
              f"update page not prepared: {prepared}")
    else:
        check(not any(prepared), f"update page changed in mode {mode}: {prepared}")
    combo = control(dump, "sComboBox1")
    check(combo["items"] == ["English", "Russian"] and combo["itemIndex"] == 0, "language list")
    # No pick yet: the captions are still those of the form definition.
    check(control(dump, "sButton_cansel")["text"] == "Cancel", "captions changed before a pick")
    check(control(dump, "sLabel9")["text"].startswith("This setup program will install"),
          "welcome text")


def modes(harness):
    rows = [
        # name, full setup, client probe, record, mode, current version text, note
        ("stub-alone", False, None, False, "UninstallFinished", None),
        # The uninstaller copy carries nothing to install: it offers to remove what is left.
        ("stub-record-no-client", False, None, True, "Uninstall", None, "no-payload"),
        ("stub-record-client-older", False, "1000", True, "Uninstall", "1.0.0.0"),
        ("stub-record-client-newer", False, "1200", True, "Uninstall", "1.2.0.0"),
        ("full-alone", True, None, False, "Install", None),
        ("full-record-no-client", True, None, True, "Install", None),
        ("full-record-client-equal", True, "1104", True, "Update", "1.1.0.4"),
        ("full-record-client-older", True, "1000", True, "Update", "1.0.0.0"),
        ("full-record-client-unparsable", True, "commas", True, "Update", "1, 1, 0, 4"),
        ("full-record-client-without-version", True, "noversion", True, "Update", ""),
        ("full-record-client-newer", True, "1105", True, "Uninstall", "1.1.0.5"),
        ("full-record-client-much-newer", True, "1200", True, "Uninstall", "1.2.0.0"),
    ]
    for row in rows:
        harness.case(f"mode {row[0]}", mode_case, harness, *row)

    def record_without_path():
        folder = harness.folder("mode-record-without-path")
        program = harness.place_setup(folder, True)
        harness.write_record(folder, None)
        run = harness.run(program, MODE_SCRIPT)
        run.passed()
        dump = run.dump("start.json")
        states = [(control(dump, n)["enabled"], control(dump, n)["checked"])
                  for n in ("sRadioButton3", "sRadioButton4", "sRadioButton5")]
        check(states == CHOICES["Install"], f"choices {states}")

    harness.case("mode record without u_path", record_without_path)

    def image_size():
        size = os.path.getsize(harness.setup)
        check(size == SETUP_STUB_SIZE, f"the program is {size} bytes, not {SETUP_STUB_SIZE}")

    harness.case("the program image ends where the payload starts", image_size)

    def demo_setup_and_its_uninstaller_copy():
        check(harness.demo_setup is not None, "no demo setup file given")
        folder = harness.folder("mode-demo-setup")
        program = os.path.join(folder, "kalvo_net_setup.exe")
        shutil.copyfile(harness.demo_setup, program)
        run = harness.run(program, MODE_SCRIPT)
        run.passed()
        check(front_page(run.dump("start.json")) == "sPanel_1_language", "not the language page")
        states = [(control(run.dump("start.json"), n)["enabled"],
                   control(run.dump("start.json"), n)["checked"])
                  for n in ("sRadioButton3", "sRadioButton4", "sRadioButton5")]
        check(states == CHOICES["Install"], f"the demo setup offers {states}")
        # The uninstaller copy: the setup file cut back to its image.
        copy_folder = harness.folder("mode-demo-uninstaller")
        copy = os.path.join(copy_folder, "uninstall.exe")
        with open(harness.demo_setup, "rb") as source, open(copy, "wb") as target:
            target.write(source.read(SETUP_STUB_SIZE))
        run = harness.run(copy, MODE_SCRIPT)
        run.passed()
        check(front_page(run.dump("start.json")) == "sPanel_uninstall_completed",
              "the uninstaller copy does not show the uninstall-finished page")

    harness.case("the demo setup file installs; its uninstaller copy starts",
                 demo_setup_and_its_uninstaller_copy)

    def damaged_demo_setup(record):
        """A bit flipped in chunk 4 of the demo setup file: found at start-up, before anything
        is offered."""
        name = "record" if record else "alone"
        folder = harness.folder(f"mode-damaged-{name}")
        program = os.path.join(folder, "kalvo_net_setup.exe")
        shutil.copyfile(harness.demo_setup, program)
        flip_bit_in_chunk(program, 4, 0x04)
        if record:
            harness.write_record(folder, windows_path(os.path.join(folder, "gone", "kalvo.exe")))
        run = harness.run(program, MODE_SCRIPT.replace(
            "quit\n", "pick sComboBox1 1\nwait-idle\ndump russian.json\nquit\n"))
        run.passed()
        dump = run.dump("start.json")
        mode = "Uninstall" if record else "NoAction"
        states = [(control(dump, n)["enabled"], control(dump, n)["checked"])
                  for n in ("sRadioButton3", "sRadioButton4", "sRadioButton5")]
        check(states == CHOICES[mode], f"choices {states}, not those of {mode}")
        check_notice(dump, "damaged")
        check(control(dump, "sButton_next1a")["enabled"] == record, "the Next button")
        check_notice(run.dump("russian.json"), "damaged", language=1)

    harness.case("a damaged demo setup file offers nothing", damaged_demo_setup, False)
    harness.case("a damaged demo setup file beside a record offers only the uninstall",
                 damaged_demo_setup, True)


# ---- navigation and the confirmation dialog -------------------------------------------------



def navigation(harness):
    def walk():
        folder = harness.folder("navigation-walk")
        program = harness.place_setup(folder, True)
        default = "C:\\Program Files\\kalvo"
        script = (
            "wait-idle\n"
            "click sButton_next\n" + expects([("sPanel_1a_select.Visible", "true")]) +
            "dump action.json\n"
            "click sButton_prev1a\n" + expects([("sPanel_1_language.Visible", "true")]) +
            "dump language.json\n"
            "click sButton_next\n"
            "click sButton_next1a\n" + expects([
                ("sPanel_2_license.Visible", "true"), ("sRadioButton2.Checked", "true"),
                ("sButton_next2.Enabled", "false")]) +
            "click sRadioButton1\n" + expects([("sButton_next2.Enabled", "true")]) +
            "click sRadioButton2\n" + expects([("sButton_next2.Enabled", "false")]) +
            "click sRadioButton1\n"
            "click sButton_prev2\n" + expects([("sPanel_1a_select.Visible", "true")]) +
            "click sButton_next1a\n" + expects([
                ("sRadioButton1.Checked", "true"), ("sButton_next2.Enabled", "true")]) +
            "click sButton_next2\n" + expects([
                ("sPanel_3_install.Visible", "true"), ("sDirectoryEdit1.Text", quoted(default)),
                ("sEdit1.Text", '"Kalvo"'), ("sCheckBox1.Checked", "true"),
                ("sCheckBox2.Visible", "false"), ("sCheckBox2.Checked", "false")]) +
            # The field takes no typing.
            "type sDirectoryEdit1 X\n" + expects([("sDirectoryEdit1.Text", quoted(default))]) +
            "click sButton_prev3\n" + expects([("sPanel_2_license.Visible", "true")]) +
            "click sButton_next2\n" + expects([("sDirectoryEdit1.Text", quoted(default))]) +
            "dump folder.json\n"
            "quit\n")
        run = harness.run(program, script)
        run.passed()
        # The keyboard moves with the pages: the button pressed went away with its page, and
        # a control of the new page has the focus.
        for dump_name, page in [("action.json", "sPanel_1a_select"),
                                ("language.json", "sPanel_1_language"),
                                ("folder.json", "sPanel_3_install")]:
            dump = run.dump(dump_name)
            check(front_page(dump) == page, f"{dump_name}: {page} not in front")
            focused = [node["name"] for node in walk_nodes([control(dump, page)])
                       if node["focused"]]
            check(len(focused) == 1, f"{dump_name}: focused controls on {page}: {focused}")

    def cancel_answered_no_on_each_page():
        folder = harness.folder("navigation-cancel-no")
        program = harness.place_setup(folder, True)
        script = "wait-idle\n"
        steps = [
            ("sButton_cansel", "sPanel_1_language", "click sButton_next\n"),
            ("sButton_cansel1a", "sPanel_1a_select", "click sButton_next1a\n"),
            ("sButton_cansel2", "sPanel_2_license",
             "click sRadioButton1\nclick sButton_next2\n"),
            ("sButton_cansel3", "sPanel_3_install", ""),
        ]
        for button, page, forward in steps:
            script += (f"click {button}\n" + expects([
                ("alert_form.Showing", "true"),
                ("alert_form.sLabel2.Caption",
                 quoted("Setup is not complete. If You quit now, the program will not be "
                        "installed. You may run the Setup program again at another time to "
                        "complete the installation. Exit Setup?")),
                ("alert_form.sLabel1.Caption", '"Attention !"'),
                ("alert_form.sButton1.Caption", '"Yes"'),
                ("alert_form.sButton2.Caption", '"No"'),
                ("alert_form.sButton2.Focused", "true")]) +
                "click alert_form.sButton2\n" +
                expects([("alert_form.Showing", "false"), (f"{page}.Visible", "true")]) +
                forward)
        script += "quit\n"
        harness.run(program, script).passed()

    def cancel_answered_yes_ends_the_program(button, forward):
        folder = harness.folder(f"navigation-cancel-yes-{button}")
        program = harness.place_setup(folder, True)
        script = ("wait-idle\n" + forward + f"click {button}\n" +
                  expects([("alert_form.Showing", "true")]) + "click alert_form.sButton1\n" +
                  "sleep 5000\nquit\n")
        run = harness.run(program, script)
        # The program ends on the answer, before the script does: the runner reports that,
        # and the last step it ran is the click.
        check(run.code == AUTOMATION_FAILED and
              "the program ended before the script did" in run.stderr,
              f"exit code {run.code}, {run.stderr!r}")
        steps = [line for line in run.log.splitlines() if re.match(r"\d+: ", line)]
        check(steps and steps[-1].endswith("click alert_form.sButton1"),
              f"the program ended elsewhere:\n{run.log}")

    def keyboard_on_the_dialog():
        folder = harness.folder("navigation-dialog-keys")
        program = harness.place_setup(folder, True)
        script = (
            "wait-idle\n"
            # Enter right after the dialog opens presses the focused button: no.
            "click sButton_cansel\n" + expects([("alert_form.Showing", "true")]) +
            "key Enter\n" + expects([("alert_form.Showing", "false"),
                                     ("sPanel_1_language.Visible", "true")]) +
            # Escape does nothing; Alt+F4 closes the dialog without an answer, so the one
            # before (no) stands and the program goes on.
            "click sButton_cansel\n"
            "key Escape\n" + expects([("alert_form.Showing", "true")]) +
            "key Alt+F4\n" + expects([("alert_form.Showing", "false"),
                                      ("sPanel_1_language.Visible", "true")]) +
            # The next question opens on "No" again, wherever the focus was when the last
            # one closed.
            "click sButton_cansel\n"
            "key Tab\n" + expects([("alert_form.sButton1.Focused", "true")]) +
            "key Alt+F4\n"
            "click sButton_cansel\n" + expects([("alert_form.sButton2.Focused", "true")]) +
            "key Enter\n" + expects([("alert_form.Showing", "false"),
                                     ("sPanel_1_language.Visible", "true")]) +
            "quit\n")
        harness.run(program, script).passed()

    def uninstall_asks_first(answer, page):
        folder = harness.folder(f"navigation-uninstall-{answer}")
        program = harness.place_setup(folder, True)
        harness.write_record(folder, windows_path(harness.place_client(folder, "1200")))
        script = (
            "wait-idle\nclick sButton_next\nclick sButton_next1a\n" + expects([
                ("alert_form.Showing", "true"),
                ("alert_form.sLabel2.Caption", quoted(
                    "You really wish to uninstall program Kalvo.Net and delete all files?"))]) +
            f"click alert_form.{answer}\n" + expects([(f"{page}.Visible", "true")]) +
            "quit\n")
        harness.run(program, script).passed()

    def update_starts_without_a_question():
        folder = harness.folder("navigation-update")
        program = harness.place_setup(folder, True)
        harness.write_record(folder, windows_path(harness.place_client(folder, "1000")))
        script = ("wait-idle\nclick sButton_next\nclick sButton_next1a\n" + expects([
            ("alert_form.Showing", "false"), ("sPanel_4_updates.Visible", "true")]) + "quit\n")
        harness.run(program, script).passed()

    harness.case("walk the pages", walk)
    harness.case("cancel answered no keeps each page", cancel_answered_no_on_each_page)
    for button, forward in [
        ("sButton_cansel", ""),
        ("sButton_cansel1a", "click sButton_next\n"),
        ("sButton_cansel2", "click sButton_next\nclick sButton_next1a\n"),
        ("sButton_cansel3",
         "click sButton_next\nclick sButton_next1a\nclick sRadioButton1\nclick sButton_next2\n"),
    ]:
        harness.case(f"cancel answered yes on {button} ends the program",
                     cancel_answered_yes_ends_the_program, button, forward)
    harness.case("Enter, Escape and Alt+F4 on the dialog", keyboard_on_the_dialog)
    harness.case("uninstall answered no", uninstall_asks_first, "sButton2", "sPanel_1a_select")
    harness.case("uninstall answered yes", uninstall_asks_first, "sButton1",
                 "sPanel_4_uninstall")
    harness.case("update without a question", update_starts_without_a_question)


# ---- languages ------------------------------------------------------------------------------

RUSSIAN = {
    0: "Выберите язык:", 1: "Kalvo.Net - Установка/Обновление", 2: "Дальше >", 3: "Выход",
    4: "< Назад", 7: "Лицензионное Соглашение", 8: "Да. Я согласен.",
    9: "Нет. Я не согласен.", 10: "Выберите действие:", 11: "Установить программу",
    12: "Обновить программу", 13: "Удалить программу и все её файлы",
    15: "Путь установки:",
    16: "Если Вы хотите установить программу Kalvo.Net в другую папку, то щелкните и выберите "
        "другую папку.",
    19: "Введите имя папки в меню Пуск, в которой программа установки создаст ярлыки запуска "
        "программы:",
    20: "Дополнительно:", 21: "Создать ярлык на рабочем столе",
    22: "Создать ярлык в панели быстрого запуска", 23: "Установить", 24: "Готово",
    25: "Программа установки будет сейчас устанавливать/обновлять Kalvo.Net на Вашем "
        "компьютере. Нажмите Выход, если Вы не хотите устанавливать данное приложение на "
        "Вашем компьютере. Нажмите Дальше для продолжения установки.\r\rВНИМАНИЕ:\r\r\r",
    27: "Прогресс:", 28: "Статус:", 33: "Нажмите Готово для окончания установки.",
    34: "Запустить Kalvo.Net", 38: "Нажмите Готово для окончания.",
    39: "Обновления не требуется.", 40: "Текущая версия:", 41: "Доступная версия:",
    42: "Нажмите Готово для окончания обновления.",
}

# Every caption a language pick rewrites, with the message it gets.
CAPTIONS = {
    "sLabel1": 0, "kalvo_setup": 1, "sButton_next": 2, "sButton_next1a": 2,
    "sButton_next2": 2, "sButton_next3": 23, "sButton_cansel": 3, "sButton_cansel1a": 3,
    "sButton_cansel2": 3, "sButton_cansel3": 3, "sButton_cansel3a": 24, "sButton_prev1a": 4,
    "sButton_prev2": 4, "sButton_prev3": 4, "sLabel2": 7, "sRadioButton1": 8,
    "sRadioButton2": 9, "sLabel3": 10, "sRadioButton3": 11, "sRadioButton4": 12,
    "sRadioButton5": 13, "sLabel4": 15, "sLabel5": 16, "sLabel6": 19, "sLabel7": 20,
    "sCheckBox1": 21, "sCheckBox2": 22, "sLabel9": 25, "sLabel8": 27, "sLabel10": 28,
    "sLabel11": 33, "sCheckBox3": 34, "sLabel12": 27, "sLabel13": 28, "sLabel15": 38,
    "sButton_4_uninstall": 24, "sLabel20": 39, "sLabel16": 27, "sLabel17": 40,
    "sLabel18": 41, "sCheckBox4": 34, "sLabel19": 42, "sButton_4_update": 24,
}


def in_setup_window(dump, name):
    window = control(dump, "kalvo_setup")
    return window if name == "kalvo_setup" else control([window], name)


def language(harness):
    def english_pick_changes_the_form_captions():
        folder = harness.folder("language-english")
        program = harness.place_setup(folder, True)
        before = [("sButton_cansel.Caption", '"Cancel"'),
                  ("sRadioButton3.Caption", '"Instal program"'),
                  ("sRadioButton5.Caption", '"Delete program and all files"'),
                  ("sLabel4.Caption", '"Installation path:"'),
                  ("sLabel3.Caption", '"Select language:"')]
        after = [("sButton_cansel.Caption", '"Exit"'),
                 ("sButton_cansel2.Caption", '"Exit"'),
                 ("sRadioButton3.Caption", '"Install program"'),
                 ("sRadioButton5.Caption", '"Uninstall program"'),
                 ("sLabel4.Caption",
                  '"Setup will install files in the following folder:"'),
                 ("sLabel3.Caption", '"Select action:"'),
                 ("sButton_next3.Caption", '"Install"'),
                 ("sLabel11.Caption", '"Click Finish to complete the installation."'),
                 ("kalvo_setup.Caption", '"Kalvo.Net - Setup/Updates"')]
        script = ("wait-idle\n" + expects(before) + "pick sComboBox1 0\n" + expects(after) +
                  "quit\n")
        harness.run(program, script).passed()

    def russian_pick_and_back():
        folder = harness.folder("language-russian")
        program = harness.place_setup(folder, True)
        script = (
            "wait-idle\npick sComboBox1 1\nwait-idle\ndump russian.json\n"
            "click sButton_cansel\n" + expects([
                ("alert_form.sLabel1.Caption", '"Внимание !"'),
                ("alert_form.sButton1.Caption", '"Да"'),
                ("alert_form.sButton2.Caption", '"Нет"'),
                ("alert_form.sLabel2.Caption", quoted(
                    "Установка не завершена. Если Вы выйдете сейчас из программы установки, "
                    "программа Kalvo.Net не будет установлена. Выйти из программы "
                    "установки?"))]) +
            "click alert_form.sButton2\n"
            # Picking the same language again writes the captions again.
            "pick sComboBox1 1\n" + expects([("sButton_cansel.Caption", '"Выход"')]) +
            "pick sComboBox1 0\n" + expects([
                ("sButton_cansel.Caption", '"Exit"'), ("sLabel1.Caption", '"Select language:"')]) +
            "click sButton_cansel\n" + expects([
                ("alert_form.sLabel1.Caption", '"Attention !"'),
                ("alert_form.sButton1.Caption", '"Yes"')]) +
            "click alert_form.sButton2\nquit\n")
        run = harness.run(program, script)
        run.passed()
        dump = run.dump("russian.json")
        wrong = {name: in_setup_window(dump, name)["text"] for name, n in CAPTIONS.items()
                 if in_setup_window(dump, name)["text"] != RUSSIAN[n]}
        check(not wrong, f"captions not in Russian: {wrong}")
        # Not in the table: these stay as the form has them.
        check(control(dump, "sLabel25")["text"] == "Uninstallation completed. Exit application.",
              "the uninstall-finished text changed")
        check(control(dump, "sButton_uninstall_completed")["text"] == "Exit",
              "the uninstall-finished button changed")
        check(control(dump, "sLabel_status")["text"] == "...", "the status line changed")

    def russian_repeated_pick_rewrites():
        # The same language picked twice over changes nothing visible but must not lose
        # captions a procedure may have changed since; the pick writes them all again.
        folder = harness.folder("language-repeat")
        program = harness.place_setup(folder, True)
        script = ("wait-idle\npick sComboBox1 1\npick sComboBox1 1\nwait-idle\n"
                  "dump again.json\nquit\n")
        run = harness.run(program, script)
        run.passed()
        dump = run.dump("again.json")
        check(control(dump, "sLabel9")["text"] == RUSSIAN[25], "welcome text after two picks")

    harness.case("English pick changes form captions", english_pick_changes_the_form_captions)
    harness.case("Russian pick, the dialog, and back", russian_pick_and_back)
    harness.case("the same language twice", russian_repeated_pick_rewrites)


# ---- start-up time and the running client ---------------------------------------------------

def startup(harness):
    def timed_start(name, client_title):
        folder = harness.folder(f"startup-{name}")
        program = harness.place_setup(folder, True)
        client = None
        client_log = os.path.join(folder, "client.log")
        if client_title is not None:
            client = harness.start_probe(os.path.join(harness.probes, "kalvo_probe_1104.exe"),
                                         client_title, client_log)
        began = time.monotonic()
        # The window stays a second, so that the poll below cannot miss it.
        process = harness.start(program, "wait-idle\nsleep 1000\nquit\n")
        # Nothing of the program shows before the routine ends: poll the display meanwhile.
        first_seen = None
        while process.poll() is None and first_seen is None:
            if harness.visible_windows("Kalvo.Net - Setup"):
                first_seen = time.monotonic() - began
            time.sleep(0.05)
        run = harness.finish(process, program, began)
        run.passed()
        expected_ms = 3000 if client_title is not None else 2000
        check(first_seen is not None, "the window was never seen")
        check(first_seen >= expected_ms / 1000,
              f"a window showed after {first_seen:.2f} s, before the start-up waits ended")
        # Only the lower bound is checked: a loaded machine makes any upper bound flaky.
        check(run.age_ms is not None and run.age_ms >= expected_ms,
              f"ready after {run.age_ms} ms, expected at least {expected_ms} ms")
        # The waits lie inside the program's own span, whatever the process start cost.
        check(run.script_ms is not None and run.script_ms >= expected_ms,
              f"{run.script_ms} ms from the script's start to the first step, expected at "
              f"least {expected_ms} ms")
        if client is not None:
            client.wait(timeout=30)
            with open(client_log) as file:
                check(file.read() == "started\nclosed\n", "the client was not asked to close")

    harness.case("start-up without a client waits 2 s", timed_start, "alone", None)
    for index, title in enumerate(CLIENT_TITLES):
        harness.case(f"start-up closes a client titled {title!r} and waits 3 s", timed_start,
                     f"client-{index}", title)

    def other_titles_are_left_alone():
        folder = harness.folder("startup-other-window")
        client_log = os.path.join(folder, "client.log")
        title = "Kalvo.Net - something else"
        # A copy of its own, so that it can be ended by its name afterwards.
        probe = os.path.join(folder, "other_window.exe")
        shutil.copyfile(os.path.join(harness.probes, "kalvo_probe_1104.exe"), probe)
        client = harness.start_probe(probe, title, client_log)
        program = harness.place_setup(folder, True)
        run = harness.run(program, "wait-idle\nquit\n")
        still_running = client.poll() is None
        subprocess.run([WINE_RUN, harness.session, "taskkill", "/F", "/IM", "other_window.exe"],
                       stdin=subprocess.DEVNULL, capture_output=True)
        client.wait(timeout=30)
        run.passed()
        check(still_running and open(client_log).read() == "started\n",
              "a window of another title was asked to close")

    harness.case("a window of another title is left alone", other_titles_are_left_alone)

GROUPS = {"modes": modes, "navigation": navigation, "language": language, "startup": startup,
          "install": installation_e2e.install, "uninstall": installation_e2e.uninstall,
          "update": installation_e2e.update, "skin": skin_e2e.skin}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=sorted(GROUPS))
    parser.add_argument("--session", required=True)
    parser.add_argument("--setup", required=True)
    parser.add_argument("--probes", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--demo-setup", help="the demo setup file: the program and its payload")
    parser.add_argument("--payload", nargs=6, help="the demo payload's six files in chunk order")
    parser.add_argument("--link-reader", help="kalvo_link_reader.exe")
    parser.add_argument("--shell-dde", help="kalvo_shell_dde.exe")
    parser.add_argument("--file-holder", help="kalvo_file_holder.exe")
    parser.add_argument("--skin-paint", help="skin-paint.exe, the painters on the command line")
    parser.add_argument("--skin-package", help="the package of the setup window's skin")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    harness = Harness(args)
    GROUPS[args.group](harness)
    failed = [name for name, failure in harness.results if failure]
    print(f"{len(harness.results) - len(failed)} cases passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
