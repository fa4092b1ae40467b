<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AtomicFile</name>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Cannot keep the damaged settings file %1 as %2: %3</source>
        <translation>Die beschädigte Einstellungsdatei %1 kann nicht als %2 aufbewahrt werden: %3</translation>
    </message>
</context>
<context>
    <name>AutostartEntry</name>
    <message>
        <source>Cannot remove %1: %2</source>
        <translation>%1 kann nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Keeps an idle network link alive: sends an ICMP echo to a host at a set interval,
shows how each one went and lives in the system tray.</source>
        <translation>Hält eine untätige Netzwerkverbindung am Leben: sendet in einem festen Abstand ein ICMP-Echo an einen Host,
zeigt, wie jedes ausging, und wohnt im Infobereich.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Diese Hilfe anzeigen.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Die Version anzeigen.</translation>
    </message>
    <message>
        <source>Start in the system tray, as &quot;Start Minimized.&quot; does, for this start only.</source>
        <translation>Im Infobereich starten, wie es „Minimiert starten.“ tut, nur für diesen Start.</translation>
    </message>
    <message>
        <source>Tell how the running Keepwire&apos;s link is, in one line.</source>
        <translation>In einer Zeile sagen, wie es um die Verbindung des laufenden Keepwire steht.</translation>
    </message>
    <message>
        <source>With --status: as one JSON object, for scripts and panels.</source>
        <translation>Mit --status: als ein JSON-Objekt, für Skripte und Leisten.</translation>
    </message>
    <message>
        <source>Have the running Keepwire ping now.</source>
        <translation>Den laufenden Keepwire jetzt pingen lassen.</translation>
    </message>
    <message>
        <source>Pause the running Keepwire&apos;s pinging for a time: minutes (90), or 30m or 2h; a week at most.</source>
        <translation>Das Pingen des laufenden Keepwire eine Zeit lang pausieren: Minuten (90) oder 30m oder 2h; höchstens eine Woche.</translation>
    </message>
    <message>
        <source>time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>End a pause of the running Keepwire.</source>
        <translation>Eine Pause des laufenden Keepwire beenden.</translation>
    </message>
    <message>
        <source>Bring the running Keepwire&apos;s window back.</source>
        <translation>Das Fenster des laufenden Keepwire zurückholen.</translation>
    </message>
    <message>
        <source>Open the History window, in the Keepwire already running if there is one.</source>
        <translation>Das Verlaufsfenster öffnen, im bereits laufenden Keepwire, falls es einen gibt.</translation>
    </message>
    <message>
        <source>Write the recorded echoes to standard output as csv or json, and end.</source>
        <translation>Die aufgezeichneten Echos als csv oder json in die Standardausgabe schreiben und enden.</translation>
    </message>
    <message>
        <source>format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Export from this time on: 12h or 7d back, 2027-01-01 or 2027-01-01T08:00 (default: all that is kept).</source>
        <translation>Ab diesem Zeitpunkt exportieren: 12h oder 7d zurück, 2027-01-01 oder 2027-01-01T08:00 (Vorgabe: alles Aufbewahrte).</translation>
    </message>
    <message>
        <source>Export up to this time, given as for --since (default: now).</source>
        <translation>Bis zu diesem Zeitpunkt exportieren, angegeben wie bei --since (Vorgabe: jetzt).</translation>
    </message>
    <message>
        <source>Export the outages instead of the echoes.</source>
        <translation>Die Ausfälle statt der Echos exportieren.</translation>
    </message>
    <message>
        <source>Usage: keepwire [options]</source>
        <translation>Aufruf: keepwire [Optionen]</translation>
    </message>
    <message>
        <source>
Qt&apos;s own options, such as -platform, -style, -display and -session, are passed on.
keepwire(1) tells where the settings are kept and what rights sending echoes needs.
</source>
        <translation>
Die Optionen von Qt selbst, etwa -platform, -style, -display und -session, werden weitergereicht.
keepwire(1) sagt, wo die Einstellungen liegen und welche Rechte das Senden von Echos braucht.
</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>--since, --until and --outages go with --export.</source>
        <translation>--since, --until und --outages gehören zu --export.</translation>
    </message>
    <message>
        <source>%1 cannot go together: give one of them.</source>
        <translation>%1 gehen nicht zusammen: geben Sie eine davon an.</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>--json goes with --status only.</source>
        <translation>--json gehört nur zu --status.</translation>
    </message>
    <message>
        <source>A pause of &apos;%1&apos; cannot be: give minutes (90), or 30m or 2h, from 1 minute to a week.</source>
        <translation>Eine Pause von „%1“ ist nicht möglich: geben Sie Minuten (90) oder 30m oder 2h an, von 1 Minute bis zu einer Woche.</translation>
    </message>
    <message>
        <source>Unknown export format &apos;%1&apos;: give csv or json.</source>
        <translation>Unbekanntes Exportformat „%1“: geben Sie csv oder json an.</translation>
    </message>
    <message>
        <source>Cannot read &apos;%1&apos; as a time for --%2: give hours or days back (12h, 7d), a day (2027-01-01) or a time (2027-01-01T08:00).</source>
        <translation>„%1“ ist als Zeitpunkt für --%2 nicht lesbar: geben Sie Stunden oder Tage zurück (12h, 7d), einen Tag (2027-01-01) oder einen Zeitpunkt (2027-01-01T08:00) an.</translation>
    </message>
    <message>
        <source>The time of --until is not after that of --since.</source>
        <translation>Der Zeitpunkt von --until liegt nicht nach dem von --since.</translation>
    </message>
    <message>
        <source>Try &apos;keepwire --help&apos;.</source>
        <translation>Siehe „keepwire --help“.</translation>
    </message>
</context>
<context>
    <name>ConfFile</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>CueRules</name>
    <message>
        <source>startup</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>success</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cannot find file: &quot;%1&quot; for your &quot;%2&quot; sound.</source>
        <translation>Datei nicht gefunden: „%1“ für Ihren Ton „%2“.</translation>
    </message>
    <message>
        <source>The %1 sound %2 cannot be played: %3
Choose another file for it, or switch it off, on the Options page.</source>
        <translation>Der Ton „%1“ (%2) kann nicht abgespielt werden: %3
Wählen Sie auf der Seite „Optionen“ eine andere Datei dafür, oder schalten Sie ihn aus.</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Open Keepwire</source>
        <translation>Keepwire öffnen</translation>
    </message>
</context>
<context>
    <name>FtpClient</name>
    <message>
        <source>The update server closed the connection</source>
        <translation>Der Update-Server hat die Verbindung geschlossen</translation>
    </message>
    <message>
        <source>The update server sent a reply that is not FTP</source>
        <translation>Der Update-Server hat eine Antwort gesendet, die kein FTP ist</translation>
    </message>
    <message>
        <source>The update server sent a reply line that is too long.</source>
        <translation>Der Update-Server hat eine zu lange Antwortzeile gesendet.</translation>
    </message>
    <message>
        <source>The version file on the update server is larger than 64 KiB.</source>
        <translation>Die Versionsdatei auf dem Update-Server ist größer als 64 KiB.</translation>
    </message>
    <message>
        <source>Error creating socket</source>
        <translation>Fehler beim Anlegen des Sockets</translation>
    </message>
    <message>
        <source>The transfer of the version file was cut short.</source>
        <translation>Die Übertragung der Versionsdatei wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t resolve hostname </source>
        <translation>Hostname nicht auflösbar: </translation>
    </message>
    <message>
        <source>.
No connection to %1 (%2) port %3: %4. Check host= and port= in update.conf, and that the server runs</source>
        <translation>.
Keine Verbindung zu %1 (%2) Port %3: %4. Prüfen Sie host= und port= in update.conf und ob der Server läuft</translation>
    </message>
    <message>
        <source>The update server&apos;s settings must not contain line breaks</source>
        <translation>Die Einstellungen des Update-Servers dürfen keine Zeilenumbrüche enthalten</translation>
    </message>
    <message>
        <source>Not connected to the update server</source>
        <translation>Nicht mit dem Update-Server verbunden</translation>
    </message>
    <message>
        <source>The update server&apos;s passive-mode reply could not be understood: </source>
        <translation>Die Antwort des Update-Servers auf den Passivmodus war unverständlich: </translation>
    </message>
    <message>
        <source>The update server refused the request with reply %1</source>
        <translation>Der Update-Server hat die Anfrage mit Antwort %1 abgelehnt</translation>
    </message>
    <message>
        <source>The update server did not answer within %1 seconds</source>
        <translation>Der Update-Server hat nicht innerhalb von %1 Sekunden geantwortet</translation>
    </message>
</context>
<context>
    <name>HistoryPlot</name>
    <message>
        <source>pinging off</source>
        <translation>Pingen aus</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>keine Daten</translation>
    </message>
    <message>
        <source>  |  column: %1 echoes, %2 lost</source>
        <translation>  |  Spalte: %1 Echos, %2 verloren</translation>
    </message>
    <message>
        <source>, min %1, median %2, max %3</source>
        <translation>, Min. %1, Median %2, Max. %3</translation>
    </message>
</context>
<context>
    <name>HistoryRange</name>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>6 hours</source>
        <translation>6 Stunden</translation>
    </message>
    <message>
        <source>24 hours</source>
        <translation>24 Stunden</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 Tage</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 Tage</translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 Jahr</translation>
    </message>
    <message>
        <source>Last hour</source>
        <translation>Letzte Stunde</translation>
    </message>
    <message>
        <source>Last 6 hours</source>
        <translation>Letzte 6 Stunden</translation>
    </message>
    <message>
        <source>Last 24 hours</source>
        <translation>Letzte 24 Stunden</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>Letzte 7 Tage</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>Letzte 30 Tage</translation>
    </message>
    <message>
        <source>Last year</source>
        <translation>Letztes Jahr</translation>
    </message>
</context>
<context>
    <name>HistoryReader</name>
    <message>
        <source>Cannot read history file %1: %2. The history shown leaves that month out.</source>
        <translation>Die Verlaufsdatei %1 kann nicht gelesen werden: %2. Der angezeigte Verlauf lässt diesen Monat aus.</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is larger than any history file</source>
        <translation>sie ist größer als jede Verlaufsdatei</translation>
    </message>
    <message>
        <source>Cannot read the history folder %1: %2. No history can be shown.</source>
        <translation>Der Verlaufsordner %1 kann nicht gelesen werden: %2. Es kann kein Verlauf angezeigt werden.</translation>
    </message>
</context>
<context>
    <name>HistoryRecorder</name>
    <message>
        <source>Free some space on that disk: recording resumes by itself</source>
        <translation>Schaffen Sie Platz auf diesem Datenträger: die Aufzeichnung setzt von selbst wieder ein</translation>
    </message>
    <message>
        <source>Make the folder writable: recording resumes by itself</source>
        <translation>Machen Sie den Ordner beschreibbar: die Aufzeichnung setzt von selbst wieder ein</translation>
    </message>
    <message>
        <source>Move away the file that stands in the folder&apos;s way: recording resumes by itself</source>
        <translation>Verschieben Sie die Datei, die dem Ordner im Weg steht: die Aufzeichnung setzt von selbst wieder ein</translation>
    </message>
    <message>
        <source>Recording resumes by itself once it can</source>
        <translation>Die Aufzeichnung setzt von selbst wieder ein, sobald sie kann</translation>
    </message>
    <message>
        <source>%1 %2: %3. %4, and pinging goes on meanwhile.</source>
        <translation>%1 %2: %3. %4, und das Pingen geht derweil weiter.</translation>
    </message>
    <message>
        <source>Cannot write to history file</source>
        <translation>Fehler beim Schreiben in die Verlaufsdatei</translation>
    </message>
    <message>
        <source>Cannot make the history folder</source>
        <translation>Fehler beim Anlegen des Verlaufsordners</translation>
    </message>
    <message>
        <source>Cannot create history file</source>
        <translation>Fehler beim Anlegen der Verlaufsdatei</translation>
    </message>
    <message>
        <source>Cannot open history file</source>
        <translation>Fehler beim Öffnen der Verlaufsdatei</translation>
    </message>
    <message>
        <source>History file %1 was not a Keepwire history file. It is kept as %2, and a new history file is begun.</source>
        <translation>Die Verlaufsdatei %1 war keine Keepwire-Verlaufsdatei. Sie wird als %2 aufbewahrt, und eine neue Verlaufsdatei wird begonnen.</translation>
    </message>
    <message>
        <source>History file %1 is not a Keepwire history file and cannot be moved aside: %2. Move it away: recording resumes by itself, and pinging goes on meanwhile.</source>
        <translation>Die Verlaufsdatei %1 ist keine Keepwire-Verlaufsdatei und kann nicht beiseitegelegt werden: %2. Verschieben Sie sie: die Aufzeichnung setzt von selbst wieder ein, und das Pingen geht derweil weiter.</translation>
    </message>
    <message>
        <source>History file %1 is not a Keepwire history file, and %1.bad to %1.bad.100 are all taken. Move some away: recording resumes by itself, and pinging goes on meanwhile.</source>
        <translation>Die Verlaufsdatei %1 ist keine Keepwire-Verlaufsdatei, und %1.bad bis %1.bad.100 sind alle vergeben. Verschieben Sie einige davon: die Aufzeichnung setzt von selbst wieder ein, und das Pingen geht derweil weiter.</translation>
    </message>
    <message>
        <source>Cannot read the history folder</source>
        <translation>Fehler beim Lesen des Verlaufsordners</translation>
    </message>
    <message>
        <source>Cannot remove old history file</source>
        <translation>Fehler beim Entfernen der alten Verlaufsdatei</translation>
    </message>
    <message>
        <source>Cannot close history file</source>
        <translation>Fehler beim Schließen der Verlaufsdatei</translation>
    </message>
</context>
<context>
    <name>HistoryText</name>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>d</source>
        <translation>d</translation>
    </message>
    <message>
        <source>replied</source>
        <translation>beantwortet</translation>
    </message>
    <message>
        <source>no reply</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <source>unresolved</source>
        <translation>nicht aufgelöst</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Keepwire History</source>
        <translation>Keepwire-Verlauf</translation>
    </message>
    <message>
        <source>&amp;Range:</source>
        <translation>&amp;Zeitraum:</translation>
    </message>
    <message>
        <source>All hosts</source>
        <translation>Alle Hosts</translation>
    </message>
    <message>
        <source>H&amp;ost:</source>
        <translation>&amp;Host:</translation>
    </message>
    <message>
        <source>&amp;Full scale</source>
        <translation>&amp;Volle Skala</translation>
    </message>
    <message>
        <source>Scale to the highest round trip instead of the 99th percentile</source>
        <translation>Auf die längste Umlaufzeit skalieren statt auf das 99. Perzentil</translation>
    </message>
    <message>
        <source>Export &amp;echoes...</source>
        <translation>&amp;Echos exportieren …</translation>
    </message>
    <message>
        <source>Export o&amp;utages...</source>
        <translation>A&amp;usfälle exportieren …</translation>
    </message>
    <message>
        <source>Save &amp;picture...</source>
        <translation>Bild &amp;speichern …</translation>
    </message>
    <message>
        <source>Round-trip times and lost echoes</source>
        <translation>Umlaufzeiten und verlorene Echos</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Outages</source>
        <translation>Ausfälle</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Hosts</source>
        <translation>Hosts</translation>
    </message>
    <message>
        <source>(unnamed)</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>Echoes sent: %1, answered: %2, lost: %3 (%4 %)
</source>
        <translation>Gesendete Echos: %1, beantwortet: %2, verloren: %3 (%4 %)
</translation>
    </message>
    <message>
        <source>Round trip: min %1, median %2, mean %3, p95 %4, p99 %5, max %6
</source>
        <translation>Umlaufzeit: Min. %1, Median %2, Mittel %3, p95 %4, p99 %5, Max. %6
</translation>
    </message>
    <message>
        <source>Standard deviation: %1%2
</source>
        <translation>Standardabweichung: %1%2
</translation>
    </message>
    <message>
        <source> (percentiles from a histogram)</source>
        <translation> (Perzentile aus einem Histogramm)</translation>
    </message>
    <message>
        <source>Jitter: mean difference %1, interarrival (RFC 3550) %2
</source>
        <translation>Jitter: mittlere Differenz %1, Zwischenankunft (RFC 3550) %2
</translation>
    </message>
    <message>
        <source>Availability: %1 %
</source>
        <translation>Verfügbarkeit: %1 %
</translation>
    </message>
    <message>
        <source>Outages: %1, the longest %2</source>
        <translation>Ausfälle: %1, der längste %2</translation>
    </message>
    <message>
        <source>%1 to %2: </source>
        <translation>%1 bis %2: </translation>
    </message>
    <message>
        <source>%1 echoes, %2 lost</source>
        <translation>%1 Echos, %2 verloren</translation>
    </message>
    <message>
        <source>, median %1</source>
        <translation>, Median %1</translation>
    </message>
    <message>
        <source>, longest outage %1 at %2</source>
        <translation>, längster Ausfall %1 um %2</translation>
    </message>
    <message>
        <source>, no outage</source>
        <translation>, kein Ausfall</translation>
    </message>
    <message>
        <source>Save the plot as a picture</source>
        <translation>Diagramm als Bild speichern</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>Export the echoes of the range shown</source>
        <translation>Echos des angezeigten Zeitraums exportieren</translation>
    </message>
    <message>
        <source>Export the outages of the range shown</source>
        <translation>Ausfälle des angezeigten Zeitraums exportieren</translation>
    </message>
    <message>
        <source>Cannot write %1: %2. Choose a folder you may write to, or free some space, and export again.</source>
        <translation>%1 kann nicht geschrieben werden: %2. Wählen Sie einen Ordner, in den Sie schreiben dürfen, oder schaffen Sie Platz, und exportieren Sie erneut.</translation>
    </message>
</context>
<context>
    <name>IcmpPinger</name>
    <message>
        <source>Error Initializing WinSock Stat:</source>
        <translation>Fehler beim Initialisieren von WinSock, Status:</translation>
    </message>
    <message>
        <source>Error freeing winsock</source>
        <translation>Fehler beim Freigeben von WinSock</translation>
    </message>
</context>
<context>
    <name>KeepwireApp</name>
    <message>
        <source> (process %1)</source>
        <translation> (Prozess %1)</translation>
    </message>
    <message>
        <source>Another Keepwire%1 holds the lock file %2 but does not answer: it may be hung or stopped. Wait for it or end it, then start Keepwire again.</source>
        <translation>Ein anderer Keepwire%1 hält die Sperrdatei %2, antwortet aber nicht: er hängt vielleicht oder ist angehalten. Warten Sie auf ihn oder beenden Sie ihn, und starten Sie Keepwire dann erneut.</translation>
    </message>
</context>
<context>
    <name>LazyHistoryWindow</name>
    <message>
        <source>The History window cannot be loaded: %1. Reinstall Keepwire to bring back its module.</source>
        <translation>Das Verlaufsfenster kann nicht geladen werden: %1. Installieren Sie Keepwire neu, um sein Modul zurückzubringen.</translation>
    </message>
</context>
<context>
    <name>LazyVersionCheck</name>
    <message>
        <source>The version check cannot be loaded: </source>
        <translation>Die Versionsprüfung kann nicht geladen werden: </translation>
    </message>
</context>
<context>
    <name>LinkCommand</name>
    <message>
        <source>The command when the link goes down, “%1”, cannot be started: %2. Check the program&apos;s name and that it may be run, on the Notices page.</source>
        <translation>Der Befehl „%1“ für den Abbruch der Verbindung kann nicht gestartet werden: %2. Prüfen Sie auf der Seite „Benachrichtigungen“ den Namen des Programms und ob es ausgeführt werden darf.</translation>
    </message>
    <message>
        <source>The command when the link comes back, “%1”, cannot be started: %2. Check the program&apos;s name and that it may be run, on the Notices page.</source>
        <translation>Der Befehl „%1“ für die Rückkehr der Verbindung kann nicht gestartet werden: %2. Prüfen Sie auf der Seite „Benachrichtigungen“ den Namen des Programms und ob es ausgeführt werden darf.</translation>
    </message>
    <message>
        <source>The command when the link goes down, “%1”, did not end within %2 s and was stopped. Make it end sooner, or have it start what takes long and return.</source>
        <translation>Der Befehl „%1“ für den Abbruch der Verbindung war nach %2 s nicht fertig und wurde gestoppt. Sorgen Sie dafür, dass er früher endet, oder lassen Sie ihn das, was lange dauert, nur starten und gleich zurückkehren.</translation>
    </message>
    <message>
        <source>The command when the link comes back, “%1”, did not end within %2 s and was stopped. Make it end sooner, or have it start what takes long and return.</source>
        <translation>Der Befehl „%1“ für die Rückkehr der Verbindung war nach %2 s nicht fertig und wurde gestoppt. Sorgen Sie dafür, dass er früher endet, oder lassen Sie ihn das, was lange dauert, nur starten und gleich zurückkehren.</translation>
    </message>
    <message>
        <source>The command when the link goes down, “%1”, crashed. Run it in a terminal to see why, or change it on the Notices page.</source>
        <translation>Der Befehl „%1“ für den Abbruch der Verbindung ist abgestürzt. Führen Sie ihn in einem Terminal aus, um den Grund zu sehen, oder ändern Sie ihn auf der Seite „Benachrichtigungen“.</translation>
    </message>
    <message>
        <source>The command when the link comes back, “%1”, crashed. Run it in a terminal to see why, or change it on the Notices page.</source>
        <translation>Der Befehl „%1“ für die Rückkehr der Verbindung ist abgestürzt. Führen Sie ihn in einem Terminal aus, um den Grund zu sehen, oder ändern Sie ihn auf der Seite „Benachrichtigungen“.</translation>
    </message>
    <message>
        <source>The command when the link goes down, “%1”, ended with exit code %2. Run it in a terminal to see why, or change it on the Notices page.</source>
        <translation>Der Befehl „%1“ für den Abbruch der Verbindung endete mit dem Exit-Code %2. Führen Sie ihn in einem Terminal aus, um den Grund zu sehen, oder ändern Sie ihn auf der Seite „Benachrichtigungen“.</translation>
    </message>
    <message>
        <source>The command when the link comes back, “%1”, ended with exit code %2. Run it in a terminal to see why, or change it on the Notices page.</source>
        <translation>Der Befehl „%1“ für die Rückkehr der Verbindung endete mit dem Exit-Code %2. Führen Sie ihn in einem Terminal aus, um den Grund zu sehen, oder ändern Sie ihn auf der Seite „Benachrichtigungen“.</translation>
    </message>
</context>
<context>
    <name>LinkNotices</name>
    <message>
        <source>%1 does not answer.
Last success: %2.</source>
        <translation>%1 antwortet nicht.
Letzter Erfolg: %2.</translation>
    </message>
    <message>
        <source>never</source>
        <translation>nie</translation>
    </message>
    <message>
        <source>
Failed pings: %1.</source>
        <translation>
Fehlgeschlagene Pings: %1.</translation>
    </message>
    <message>
        <source>Link down</source>
        <translation>Verbindung unterbrochen</translation>
    </message>
    <message>
        <source>Pinging switched off after 10 failed pings in a row</source>
        <translation>Pingen nach 10 fehlgeschlagenen Pings in Folge ausgeschaltet</translation>
    </message>
    <message>
        <source>%1 does not answer.
Last success: %2.
Tick Active in the window or the tray menu to ping again.</source>
        <translation>%1 antwortet nicht.
Letzter Erfolg: %2.
Setzen Sie im Fenster oder im Menü im Infobereich das Häkchen bei „Aktiv“, um wieder zu pingen.</translation>
    </message>
    <message>
        <source>1 failed ping</source>
        <translation>1 fehlgeschlagener Ping</translation>
    </message>
    <message>
        <source>%1 failed pings</source>
        <translation>%1 fehlgeschlagene Pings</translation>
    </message>
    <message>
        <source>Link up again</source>
        <translation>Verbindung wieder da</translation>
    </message>
    <message>
        <source>%1 answers again.
Down for %2 (%3).</source>
        <translation>%1 antwortet wieder.
Unterbrochen für %2 (%3).</translation>
    </message>
</context>
<context>
    <name>LogFile</name>
    <message>
        <source>Cannot write to log file</source>
        <translation>Fehler beim Schreiben in die Protokolldatei</translation>
    </message>
    <message>
        <source>Cannot close log file</source>
        <translation>Fehler beim Schließen der Protokolldatei</translation>
    </message>
    <message>
        <source>Cannot create log file</source>
        <translation>Fehler beim Anlegen der Protokolldatei</translation>
    </message>
    <message>
        <source>Cannot open log file</source>
        <translation>Fehler beim Öffnen der Protokolldatei</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Status window</source>
        <translation>Statusfenster</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Cycle though host list</source>
        <translation>Hostliste reihum durchgehen</translation>
    </message>
    <message>
        <source>Cycle through host list</source>
        <translation>Hostliste reihum durchgehen</translation>
    </message>
    <message>
        <source>Hostname:</source>
        <translation>Host-Name:</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Ping interval:</source>
        <translation>Ping-Intervall:</translation>
    </message>
    <message>
        <source>minutes.</source>
        <translation>Minuten.</translation>
    </message>
    <message>
        <source>A&amp;ctive</source>
        <translation>A&amp;ktiv</translation>
    </message>
    <message>
        <source>Enables Pinging</source>
        <translation>Schaltet das Pingen ein</translation>
    </message>
    <message>
        <source>&amp;Random</source>
        <translation>&amp;Zufällig</translation>
    </message>
    <message>
        <source>Random Ping interval</source>
        <translation>Zufälliges Ping-Intervall</translation>
    </message>
    <message>
        <source>Sent Pings</source>
        <translation>Gesendete Pings</translation>
    </message>
    <message>
        <source>Failed Pings in a row</source>
        <translation>Fehlgeschlagene Pings in Folge</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>&amp;Log to file</source>
        <translation>In Datei &amp;protokollieren</translation>
    </message>
    <message>
        <source>Log to external file</source>
        <translation>In eine externe Datei protokollieren</translation>
    </message>
    <message>
        <source>&amp;Clear Log</source>
        <translation>Protokoll &amp;leeren</translation>
    </message>
    <message>
        <source>Clears Status Window</source>
        <translation>Leert das Statusfenster</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Verlauf</translation>
    </message>
    <message>
        <source>Round-trip times, outages and statistics of the recorded history</source>
        <translation>Umlaufzeiten, Ausfälle und Statistik des aufgezeichneten Verlaufs</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>When logging to file, log to:</source>
        <translation>Beim Protokollieren in eine Datei, protokollieren nach:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Ping time out:</source>
        <translation>Ping-Zeitlimit:</translation>
    </message>
    <message>
        <source>seconds.</source>
        <translation>Sekunden.</translation>
    </message>
    <message>
        <source>After 10 strait errors:</source>
        <translation>Nach 10 Fehlern in Folge:</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Action after 10 errors in a row</source>
        <translation>Aktion nach 10 Fehlern in Folge</translation>
    </message>
    <message>
        <source>Restore on error</source>
        <translation>Bei Fehler wiederherstellen</translation>
    </message>
    <message>
        <source>Random includes random hosts</source>
        <translation>„Zufällig“ schließt zufällige Hosts ein</translation>
    </message>
    <message>
        <source>minutes and down</source>
        <translation>Minuten abwärts</translation>
    </message>
    <message>
        <source>Random function will interval from</source>
        <translation>Das Zufallsintervall reicht von</translation>
    </message>
    <message>
        <source>minutes and down.</source>
        <translation>Minuten abwärts.</translation>
    </message>
    <message>
        <source>Start Minimized.</source>
        <translation>Minimiert starten.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Hosts</source>
        <translation>Hostliste</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Play sounds on..</source>
        <translation>Töne abspielen bei ..</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Startup sound file</source>
        <translation>Tondatei für den Start</translation>
    </message>
    <message>
        <source>Choose startup sound file</source>
        <translation>Tondatei für den Start wählen</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>Success sound file</source>
        <translation>Tondatei für den Erfolg</translation>
    </message>
    <message>
        <source>Choose success sound file</source>
        <translation>Tondatei für den Erfolg wählen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Error sound file</source>
        <translation>Tondatei für Fehler</translation>
    </message>
    <message>
        <source>Choose error sound file</source>
        <translation>Tondatei für Fehler wählen</translation>
    </message>
    <message>
        <source>&amp;Notify when the link goes down and comes back</source>
        <translation>Be&amp;nachrichtigen, wenn die Verbindung abbricht und wiederkommt</translation>
    </message>
    <message>
        <source>&amp;Start Keepwire at login</source>
        <translation>Keepwire bei der Anmeldung &amp;starten</translation>
    </message>
    <message>
        <source>Keep a &amp;history of the echoes for</source>
        <translation>Einen &amp;Verlauf der Echos führen für</translation>
    </message>
    <message>
        <source>Months of history kept</source>
        <translation>Monate, die der Verlauf aufbewahrt wird</translation>
    </message>
    <message>
        <source>months</source>
        <translation>Monate</translation>
    </message>
    <message>
        <source>Closing the window keeps Keepwire in the tray</source>
        <translation>Beim Schließen des Fensters bleibt Keepwire im Infobereich</translation>
    </message>
    <message>
        <source>Click the Check button to check our server for the latest version of Keepwire released.</source>
        <translation>Klicken Sie auf „Prüfen“, um auf unserem Server nach der neuesten veröffentlichten Version von Keepwire zu sehen.</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Prüfen</translation>
    </message>
    <message>
        <source>Latest version</source>
        <translation>Neueste Version</translation>
    </message>
    <message>
        <source>Latest Version:</source>
        <translation>Neueste Version:</translation>
    </message>
    <message>
        <source>This is your list of Hosts that Keepwire will use to keep you connected.</source>
        <translation>Dies ist Ihre Liste der Hosts, mit denen Keepwire Ihre Verbindung aufrechterhält.</translation>
    </message>
    <message>
        <source>New host</source>
        <translation>Neuer Host</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Host list</source>
        <translation>Hostliste</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Keepwire icon</source>
        <translation>Keepwire-Symbol</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Internet Connection &quot;Keep Alive&quot; Tool for Linux.</source>
        <translation>Werkzeug für Linux, das die Internetverbindung am Leben hält („Keep Alive“).</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 the Keepwire developers.</source>
        <translation>Copyright (C) 2026 die Keepwire-Entwickler.</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later). It comes with no warranty.</source>
        <translation>Freie Software unter der GNU General Public License, Version 3 oder neuer (GPL-3.0-or-later). Sie wird ohne jede Gewährleistung geliefert.</translation>
    </message>
    <message>
        <source>Sent pings: </source>
        <translation>Gesendete Pings: </translation>
    </message>
    <message>
        <source>Failed pings in a row: </source>
        <translation>Fehlgeschlagene Pings in Folge: </translation>
    </message>
    <message>
        <source>Wave Files (*.wav)</source>
        <translation>Wave-Dateien (*.wav)</translation>
    </message>
    <message>
        <source>No&amp;tices</source>
        <translation>Benachrich&amp;tigungen</translation>
    </message>
    <message>
        <source>Failed pings in a row before the link is down</source>
        <translation>Fehlgeschlagene Pings in Folge, bis die Verbindung als unterbrochen gilt</translation>
    </message>
    <message>
        <source>The link is down after</source>
        <translation>Die Verbindung ist unterbrochen nach</translation>
    </message>
    <message>
        <source>failed pings in a row.</source>
        <translation>fehlgeschlagenen Pings in Folge.</translation>
    </message>
    <message>
        <source>Answered pings in a row before the link is up</source>
        <translation>Beantwortete Pings in Folge, bis die Verbindung wieder als bestehend gilt</translation>
    </message>
    <message>
        <source>It is up again after</source>
        <translation>Sie besteht wieder nach</translation>
    </message>
    <message>
        <source>answered pings in a row.</source>
        <translation>beantworteten Pings in Folge.</translation>
    </message>
    <message>
        <source>Command when the link goes down:</source>
        <translation>Befehl, wenn die Verbindung abbricht:</translation>
    </message>
    <message>
        <source>Command when the link comes back:</source>
        <translation>Befehl, wenn die Verbindung wiederkommt:</translation>
    </message>
    <message>
        <source>A program and its arguments, one with spaces in double quotes, run without a shell. It finds the details in KEEPWIRE_EVENT, KEEPWIRE_HOST, KEEPWIRE_SINCE, KEEPWIRE_OUTAGE_SECONDS and KEEPWIRE_FAILURES.</source>
        <translation>Ein Programm mit seinen Argumenten, ausgeführt ohne Shell; ein Argument mit Leerzeichen steht in doppelten Anführungszeichen (&quot;). Die Einzelheiten findet es in KEEPWIRE_EVENT, KEEPWIRE_HOST, KEEPWIRE_SINCE, KEEPWIRE_OUTAGE_SECONDS und KEEPWIRE_FAILURES.</translation>
    </message>
    <message>
        <source>Keep a Prometheus text file, keepwire.prom, in the folder:</source>
        <translation>Eine Prometheus-Textdatei, keepwire.prom, in diesem Ordner führen:</translation>
    </message>
    <message>
        <source>Choose the folder for keepwire.prom</source>
        <translation>Ordner für keepwire.prom wählen</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>ICMP ERROR</source>
        <translation>ICMP-FEHLER</translation>
    </message>
</context>
<context>
    <name>PrometheusFile</name>
    <message>
        <source>Cannot write the Prometheus text file %1: %2. Pinging goes on; check that the folder is there and has room, or change it on the Notices page.</source>
        <translation>Die Prometheus-Textdatei %1 kann nicht geschrieben werden: %2. Es wird weiter gepingt; prüfen Sie, ob es den Ordner gibt und er Platz hat, oder ändern Sie ihn auf der Seite „Benachrichtigungen“.</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>it does not exist</source>
        <translation>sie existiert nicht</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>sie ist zu groß</translation>
    </message>
</context>
<context>
    <name>ReportingCueOutput</name>
    <message>
        <source>
No sound device could be opened; the cue sounds stay silent until one is available. Switch them off on the Options page</source>
        <translation>
Es ließ sich kein Audiogerät öffnen; die Signaltöne bleiben stumm, bis eines verfügbar ist. Schalten Sie sie auf der Seite „Optionen“ aus</translation>
    </message>
</context>
<context>
    <name>SettingsReader</name>
    <message>
        <source>The file ends at line %1, before all the settings are read.</source>
        <translation>Die Datei endet in Zeile %1, bevor alle Einstellungen gelesen sind.</translation>
    </message>
    <message>
        <source>Line %1, &quot;%2&quot;, could not be read.</source>
        <translation>Zeile %1, „%2“, konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>The settings file %1 could not be read. It has been kept as %2, and the next start runs with the default settings.
%3</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen werden. Sie wurde als %2 aufbewahrt, und der nächste Start läuft mit den Standardeinstellungen.
%3</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read, and it could not be replaced with the default settings: %2</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen und auch nicht durch die Standardeinstellungen ersetzt werden: %2</translation>
    </message>
</context>
<context>
    <name>StatusReport</name>
    <message>
        <source>Paused until %1</source>
        <translation>Pausiert bis %1</translation>
    </message>
</context>
<context>
    <name>StatusWindow</name>
    <message>
        <source>Status Window</source>
        <translation>Statusfenster</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>&amp;Active</source>
        <translation>&amp;Aktiv</translation>
    </message>
    <message>
        <source>&amp;Ping</source>
        <translation>Jetzt pi&amp;ngen</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Check for latest version</source>
        <translation>Nach neuester Version sehen</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Verlauf</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;15 minutes</source>
        <translation>&amp;15 Minuten</translation>
    </message>
    <message>
        <source>1 &amp;hour</source>
        <translation>1 &amp;Stunde</translation>
    </message>
    <message>
        <source>&amp;8 hours</source>
        <translation>&amp;8 Stunden</translation>
    </message>
    <message>
        <source>Pa&amp;use</source>
        <translation>&amp;Pausieren</translation>
    </message>
    <message>
        <source>Keepwire - Active</source>
        <translation>Keepwire – aktiv</translation>
    </message>
    <message>
        <source>Keepwire - Inactive</source>
        <translation>Keepwire – inaktiv</translation>
    </message>
    <message>
        <source>
No answer since </source>
        <translation>
Keine Antwort seit </translation>
    </message>
    <message>
        <source>%1 ms, %2% lost in the last hour</source>
        <translation>%1 ms, %2 % Verlust in der letzten Stunde</translation>
    </message>
    <message>
        <source>%1% lost in the last hour</source>
        <translation>%1 % Verlust in der letzten Stunde</translation>
    </message>
</context>
<context>
    <name>UpdateProgressDialog</name>
    <message>
        <source>Connecting to:</source>
        <translation>Verbinden mit:</translation>
    </message>
    <message>
        <source>Receiving information...</source>
        <translation>Empfange Informationen …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>UpdateServerConfig</name>
    <message>
        <source>No update server is set up. Create %1 with the lines host=, user= and password= (and port= when it is not 21), and make it private with: chmod 600 %1
A Keepwire installed from a package is updated by the system&apos;s package manager; this check needs an update server of your own.</source>
        <translation>Es ist kein Update-Server eingerichtet. Legen Sie %1 mit den Zeilen host=, user= und password= an (und port=, wenn er nicht 21 ist), und machen Sie die Datei privat mit: chmod 600 %1
Ein aus einem Paket installiertes Keepwire wird von der Paketverwaltung des Systems aktualisiert; diese Prüfung braucht einen eigenen Update-Server.</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1, line %2: expected a line of the form key=value</source>
        <translation>%1, Zeile %2: erwartet wird eine Zeile der Form Schlüssel=Wert</translation>
    </message>
    <message>
        <source>%1, line %2: the port must be a number from 1 to 65535</source>
        <translation>%1, Zeile %2: der Port muss eine Zahl von 1 bis 65535 sein</translation>
    </message>
    <message>
        <source>%1, line %2: unknown key &quot;%3&quot; (the keys are host, user, password and port)</source>
        <translation>%1, Zeile %2: unbekannter Schlüssel „%3“ (die Schlüssel sind host, user, password und port)</translation>
    </message>
    <message>
        <source>%1 names no update server: add a line host=</source>
        <translation>%1 nennt keinen Update-Server: fügen Sie eine Zeile host= hinzu</translation>
    </message>
    <message>
        <source>%1 names no account: add a line user=</source>
        <translation>%1 nennt kein Konto: fügen Sie eine Zeile user= hinzu</translation>
    </message>
    <message>
        <source>%1 holds a password but other users may read or change it; make it private with: chmod 600 %1</source>
        <translation>%1 enthält ein Passwort, doch andere Benutzer dürfen die Datei lesen oder ändern; machen Sie sie privat mit: chmod 600 %1</translation>
    </message>
</context>
<context>
    <name>VersionFetcher</name>
    <message>
        <source>Cannot create the folder %1 for the version check: %2. Check that %3 is a folder you can write to.</source>
        <translation>Der Ordner %1 für die Versionsprüfung kann nicht angelegt werden: %2. Prüfen Sie, ob %3 ein Ordner ist, in den Sie schreiben dürfen.</translation>
    </message>
    <message>
        <source>Cannot create file </source>
        <translation>Datei kann nicht angelegt werden: </translation>
    </message>
    <message>
        <source>The update server did not finish within %1 seconds.</source>
        <translation>Der Update-Server ist nicht innerhalb von %1 Sekunden fertig geworden.</translation>
    </message>
    <message>
        <source>Protocol busy</source>
        <translation>Protokoll belegt</translation>
    </message>
    <message>
        <source>Connecting to: </source>
        <translation>Verbinden mit: </translation>
    </message>
    <message>
        <source>Connected. Receiving information...</source>
        <translation>Verbunden. Empfange Informationen …</translation>
    </message>
    <message>
        <source>Cannot delete file </source>
        <translation>Datei kann nicht gelöscht werden: </translation>
    </message>
</context>
</TS>
