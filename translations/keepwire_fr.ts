<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AtomicFile</name>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>Impossible d&apos;enregistrer %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot keep the damaged settings file %1 as %2: %3</source>
        <translation>Impossible de conserver le fichier de paramètres endommagé %1 sous le nom %2&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>AutostartEntry</name>
    <message>
        <source>Cannot remove %1: %2</source>
        <translation>Impossible de supprimer %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Keeps an idle network link alive: sends an ICMP echo to a host at a set interval,
shows how each one went and lives in the system tray.</source>
        <translation>Maintient en vie une connexion réseau inactive&#xa0;: envoie un écho ICMP à un hôte à intervalle fixe,
montre le résultat de chacun et réside dans la zone de notification.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Afficher cette aide.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Afficher la version.</translation>
    </message>
    <message>
        <source>Start in the system tray, as &quot;Start Minimized.&quot; does, for this start only.</source>
        <translation>Démarrer dans la zone de notification, comme le fait «&#xa0;Démarrer réduit.&#xa0;», pour ce démarrage seulement.</translation>
    </message>
    <message>
        <source>Tell how the running Keepwire&apos;s link is, in one line.</source>
        <translation>Indiquer en une ligne l&apos;état de la connexion du Keepwire en cours d&apos;exécution.</translation>
    </message>
    <message>
        <source>With --status: as one JSON object, for scripts and panels.</source>
        <translation>Avec --status&#xa0;: sous forme d&apos;un objet JSON, pour les scripts et les panneaux.</translation>
    </message>
    <message>
        <source>Have the running Keepwire ping now.</source>
        <translation>Faire pinger maintenant le Keepwire en cours d&apos;exécution.</translation>
    </message>
    <message>
        <source>Pause the running Keepwire&apos;s pinging for a time: minutes (90), or 30m or 2h; a week at most.</source>
        <translation>Suspendre un temps les pings du Keepwire en cours d&apos;exécution&#xa0;: en minutes (90), ou 30m ou 2h&#xa0;; une semaine au plus.</translation>
    </message>
    <message>
        <source>time</source>
        <translation>durée</translation>
    </message>
    <message>
        <source>End a pause of the running Keepwire.</source>
        <translation>Mettre fin à une pause du Keepwire en cours d&apos;exécution.</translation>
    </message>
    <message>
        <source>Bring the running Keepwire&apos;s window back.</source>
        <translation>Faire réapparaître la fenêtre du Keepwire en cours d&apos;exécution.</translation>
    </message>
    <message>
        <source>Open the History window, in the Keepwire already running if there is one.</source>
        <translation>Ouvrir la fenêtre Historique, dans le Keepwire déjà en cours d&apos;exécution s&apos;il y en a un.</translation>
    </message>
    <message>
        <source>Write the recorded echoes to standard output as csv or json, and end.</source>
        <translation>Écrire les échos enregistrés sur la sortie standard en csv ou en json, puis terminer.</translation>
    </message>
    <message>
        <source>format</source>
        <translation>format</translation>
    </message>
    <message>
        <source>Export from this time on: 12h or 7d back, 2027-01-01 or 2027-01-01T08:00 (default: all that is kept).</source>
        <translation>Exporter à partir de ce moment&#xa0;: 12h ou 7d en arrière, 2027-01-01 ou 2027-01-01T08:00 (par défaut&#xa0;: tout ce qui est conservé).</translation>
    </message>
    <message>
        <source>Export up to this time, given as for --since (default: now).</source>
        <translation>Exporter jusqu&apos;à ce moment, donné comme pour --since (par défaut&#xa0;: maintenant).</translation>
    </message>
    <message>
        <source>Export the outages instead of the echoes.</source>
        <translation>Exporter les coupures au lieu des échos.</translation>
    </message>
    <message>
        <source>Usage: keepwire [options]</source>
        <translation>Utilisation&#xa0;: keepwire [options]</translation>
    </message>
    <message>
        <source>
Qt&apos;s own options, such as -platform, -style, -display and -session, are passed on.
keepwire(1) tells where the settings are kept and what rights sending echoes needs.
</source>
        <translation>
Les options propres à Qt, comme -platform, -style, -display et -session, sont transmises.
keepwire(1) indique où sont conservés les paramètres et de quels droits l&apos;envoi d&apos;échos a besoin.
</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argument inattendu «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>--since, --until and --outages go with --export.</source>
        <translation>--since, --until et --outages vont avec --export.</translation>
    </message>
    <message>
        <source>%1 cannot go together: give one of them.</source>
        <translation>%1 ne peuvent pas aller ensemble&#xa0;: donnez-en une seule.</translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>--json goes with --status only.</source>
        <translation>--json ne va qu&apos;avec --status.</translation>
    </message>
    <message>
        <source>A pause of &apos;%1&apos; cannot be: give minutes (90), or 30m or 2h, from 1 minute to a week.</source>
        <translation>Une pause de «&#xa0;%1&#xa0;» n&apos;est pas possible&#xa0;: donnez des minutes (90), ou 30m ou 2h, de 1 minute à une semaine.</translation>
    </message>
    <message>
        <source>Unknown export format &apos;%1&apos;: give csv or json.</source>
        <translation>Format d&apos;export inconnu «&#xa0;%1&#xa0;»&#xa0;: donnez csv ou json.</translation>
    </message>
    <message>
        <source>Cannot read &apos;%1&apos; as a time for --%2: give hours or days back (12h, 7d), a day (2027-01-01) or a time (2027-01-01T08:00).</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;» comme moment pour --%2&#xa0;: donnez des heures ou des jours en arrière (12h, 7d), un jour (2027-01-01) ou un instant (2027-01-01T08:00).</translation>
    </message>
    <message>
        <source>The time of --until is not after that of --since.</source>
        <translation>Le moment de --until n&apos;est pas postérieur à celui de --since.</translation>
    </message>
    <message>
        <source>Try &apos;keepwire --help&apos;.</source>
        <translation>Essayez «&#xa0;keepwire --help&#xa0;».</translation>
    </message>
</context>
<context>
    <name>ConfFile</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>CueRules</name>
    <message>
        <source>startup</source>
        <translation>démarrage</translation>
    </message>
    <message>
        <source>success</source>
        <translation>réussite</translation>
    </message>
    <message>
        <source>error</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>Cannot find file: &quot;%1&quot; for your &quot;%2&quot; sound.</source>
        <translation>Fichier introuvable&#xa0;: «&#xa0;%1&#xa0;» pour votre son «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>The %1 sound %2 cannot be played: %3
Choose another file for it, or switch it off, on the Options page.</source>
        <translation>Le son «&#xa0;%1&#xa0;» (%2) ne peut pas être joué&#xa0;: %3
Choisissez-lui un autre fichier, ou désactivez-le, dans la page Préférences.</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Open Keepwire</source>
        <translation>Ouvrir Keepwire</translation>
    </message>
</context>
<context>
    <name>FtpClient</name>
    <message>
        <source>The update server closed the connection</source>
        <translation>Le serveur de mise à jour a fermé la connexion</translation>
    </message>
    <message>
        <source>The update server sent a reply that is not FTP</source>
        <translation>Le serveur de mise à jour a envoyé une réponse qui n&apos;est pas du FTP</translation>
    </message>
    <message>
        <source>The update server sent a reply line that is too long.</source>
        <translation>Le serveur de mise à jour a envoyé une ligne de réponse trop longue.</translation>
    </message>
    <message>
        <source>The version file on the update server is larger than 64 KiB.</source>
        <translation>Le fichier de version sur le serveur de mise à jour dépasse 64 Kio.</translation>
    </message>
    <message>
        <source>Error creating socket</source>
        <translation>Erreur à la création du socket</translation>
    </message>
    <message>
        <source>The transfer of the version file was cut short.</source>
        <translation>Le transfert du fichier de version a été interrompu.</translation>
    </message>
    <message>
        <source>Couldn&apos;t resolve hostname </source>
        <translation>Impossible de résoudre le nom d&apos;hôte </translation>
    </message>
    <message>
        <source>.
No connection to %1 (%2) port %3: %4. Check host= and port= in update.conf, and that the server runs</source>
        <translation>.
Pas de connexion à %1 (%2) port %3&#xa0;: %4. Vérifiez host= et port= dans update.conf, et que le serveur fonctionne</translation>
    </message>
    <message>
        <source>The update server&apos;s settings must not contain line breaks</source>
        <translation>Les paramètres du serveur de mise à jour ne doivent pas contenir de sauts de ligne</translation>
    </message>
    <message>
        <source>Not connected to the update server</source>
        <translation>Pas de connexion au serveur de mise à jour</translation>
    </message>
    <message>
        <source>The update server&apos;s passive-mode reply could not be understood: </source>
        <translation>La réponse du serveur de mise à jour en mode passif n&apos;a pas pu être comprise&#xa0;: </translation>
    </message>
    <message>
        <source>The update server refused the request with reply %1</source>
        <translation>Le serveur de mise à jour a refusé la demande avec la réponse %1</translation>
    </message>
    <message>
        <source>The update server did not answer within %1 seconds</source>
        <translation>Le serveur de mise à jour n&apos;a pas répondu en %1 secondes</translation>
    </message>
</context>
<context>
    <name>HistoryPlot</name>
    <message>
        <source>pinging off</source>
        <translation>pings désactivés</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>pas de données</translation>
    </message>
    <message>
        <source>  |  column: %1 echoes, %2 lost</source>
        <translation>  |  colonne&#xa0;: %1 échos, %2 perdus</translation>
    </message>
    <message>
        <source>, min %1, median %2, max %3</source>
        <translation>, min. %1, médiane %2, max. %3</translation>
    </message>
</context>
<context>
    <name>HistoryRange</name>
    <message>
        <source>1 hour</source>
        <translation>1 heure</translation>
    </message>
    <message>
        <source>6 hours</source>
        <translation>6 heures</translation>
    </message>
    <message>
        <source>24 hours</source>
        <translation>24 heures</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 jours</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 jours</translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 an</translation>
    </message>
    <message>
        <source>Last hour</source>
        <translation>Dernière heure</translation>
    </message>
    <message>
        <source>Last 6 hours</source>
        <translation>6 dernières heures</translation>
    </message>
    <message>
        <source>Last 24 hours</source>
        <translation>24 dernières heures</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>7 derniers jours</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>30 derniers jours</translation>
    </message>
    <message>
        <source>Last year</source>
        <translation>Dernière année</translation>
    </message>
</context>
<context>
    <name>HistoryReader</name>
    <message>
        <source>Cannot read history file %1: %2. The history shown leaves that month out.</source>
        <translation>Impossible de lire le fichier d&apos;historique %1&#xa0;: %2. L&apos;historique affiché omet ce mois.</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is larger than any history file</source>
        <translation>il est plus grand que tout fichier d&apos;historique</translation>
    </message>
    <message>
        <source>Cannot read the history folder %1: %2. No history can be shown.</source>
        <translation>Impossible de lire le dossier d&apos;historique %1&#xa0;: %2. Aucun historique ne peut être affiché.</translation>
    </message>
</context>
<context>
    <name>HistoryRecorder</name>
    <message>
        <source>Free some space on that disk: recording resumes by itself</source>
        <translation>Libérez de la place sur ce disque&#xa0;: l&apos;enregistrement reprend de lui-même</translation>
    </message>
    <message>
        <source>Make the folder writable: recording resumes by itself</source>
        <translation>Rendez le dossier accessible en écriture&#xa0;: l&apos;enregistrement reprend de lui-même</translation>
    </message>
    <message>
        <source>Move away the file that stands in the folder&apos;s way: recording resumes by itself</source>
        <translation>Déplacez le fichier qui occupe la place du dossier&#xa0;: l&apos;enregistrement reprend de lui-même</translation>
    </message>
    <message>
        <source>Recording resumes by itself once it can</source>
        <translation>L&apos;enregistrement reprend de lui-même dès qu&apos;il le peut</translation>
    </message>
    <message>
        <source>%1 %2: %3. %4, and pinging goes on meanwhile.</source>
        <translation>%1 %2&#xa0;: %3. %4, et les pings continuent en attendant.</translation>
    </message>
    <message>
        <source>Cannot write to history file</source>
        <translation>Impossible d&apos;écrire dans le fichier d&apos;historique</translation>
    </message>
    <message>
        <source>Cannot make the history folder</source>
        <translation>Impossible de créer le dossier d&apos;historique</translation>
    </message>
    <message>
        <source>Cannot create history file</source>
        <translation>Impossible de créer le fichier d&apos;historique</translation>
    </message>
    <message>
        <source>Cannot open history file</source>
        <translation>Impossible d&apos;ouvrir le fichier d&apos;historique</translation>
    </message>
    <message>
        <source>History file %1 was not a Keepwire history file. It is kept as %2, and a new history file is begun.</source>
        <translation>Le fichier d&apos;historique %1 n&apos;était pas un fichier d&apos;historique de Keepwire. Il est conservé sous le nom %2, et un nouveau fichier d&apos;historique est commencé.</translation>
    </message>
    <message>
        <source>History file %1 is not a Keepwire history file and cannot be moved aside: %2. Move it away: recording resumes by itself, and pinging goes on meanwhile.</source>
        <translation>Le fichier d&apos;historique %1 n&apos;est pas un fichier d&apos;historique de Keepwire et ne peut pas être mis de côté&#xa0;: %2. Déplacez-le&#xa0;: l&apos;enregistrement reprend de lui-même, et les pings continuent en attendant.</translation>
    </message>
    <message>
        <source>History file %1 is not a Keepwire history file, and %1.bad to %1.bad.100 are all taken. Move some away: recording resumes by itself, and pinging goes on meanwhile.</source>
        <translation>Le fichier d&apos;historique %1 n&apos;est pas un fichier d&apos;historique de Keepwire, et %1.bad à %1.bad.100 sont tous pris. Déplacez-en quelques-uns&#xa0;: l&apos;enregistrement reprend de lui-même, et les pings continuent en attendant.</translation>
    </message>
    <message>
        <source>Cannot read the history folder</source>
        <translation>Impossible de lire le dossier d&apos;historique</translation>
    </message>
    <message>
        <source>Cannot remove old history file</source>
        <translation>Impossible de supprimer l&apos;ancien fichier d&apos;historique</translation>
    </message>
    <message>
        <source>Cannot close history file</source>
        <translation>Impossible de fermer le fichier d&apos;historique</translation>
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
        <translation>j</translation>
    </message>
    <message>
        <source>replied</source>
        <translation>répondu</translation>
    </message>
    <message>
        <source>no reply</source>
        <translation>pas de réponse</translation>
    </message>
    <message>
        <source>unresolved</source>
        <translation>non résolu</translation>
    </message>
    <message>
        <source>error</source>
        <translation>erreur</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Keepwire History</source>
        <translation>Historique de Keepwire</translation>
    </message>
    <message>
        <source>&amp;Range:</source>
        <translation>&amp;Plage&#xa0;:</translation>
    </message>
    <message>
        <source>All hosts</source>
        <translation>Tous les hôtes</translation>
    </message>
    <message>
        <source>H&amp;ost:</source>
        <translation>Hô&amp;te&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Full scale</source>
        <translation>Pleine é&amp;chelle</translation>
    </message>
    <message>
        <source>Scale to the highest round trip instead of the 99th percentile</source>
        <translation>Mettre à l&apos;échelle du plus long aller-retour au lieu du 99e centile</translation>
    </message>
    <message>
        <source>Export &amp;echoes...</source>
        <translation>Exporter les é&amp;chos…</translation>
    </message>
    <message>
        <source>Export o&amp;utages...</source>
        <translation>Exporter les co&amp;upures…</translation>
    </message>
    <message>
        <source>Save &amp;picture...</source>
        <translation>Enregistrer l&apos;&amp;image…</translation>
    </message>
    <message>
        <source>Round-trip times and lost echoes</source>
        <translation>Temps d&apos;aller-retour et échos perdus</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Outages</source>
        <translation>Coupures</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Hosts</source>
        <translation>Hôtes</translation>
    </message>
    <message>
        <source>(unnamed)</source>
        <translation>(sans nom)</translation>
    </message>
    <message>
        <source>Echoes sent: %1, answered: %2, lost: %3 (%4 %)
</source>
        <translation>Échos envoyés&#xa0;: %1, répondus&#xa0;: %2, perdus&#xa0;: %3 (%4&#xa0;%)
</translation>
    </message>
    <message>
        <source>Round trip: min %1, median %2, mean %3, p95 %4, p99 %5, max %6
</source>
        <translation>Aller-retour&#xa0;: min. %1, médiane %2, moyenne %3, p95 %4, p99 %5, max. %6
</translation>
    </message>
    <message>
        <source>Standard deviation: %1%2
</source>
        <translation>Écart type&#xa0;: %1%2
</translation>
    </message>
    <message>
        <source> (percentiles from a histogram)</source>
        <translation> (centiles tirés d&apos;un histogramme)</translation>
    </message>
    <message>
        <source>Jitter: mean difference %1, interarrival (RFC 3550) %2
</source>
        <translation>Gigue&#xa0;: différence moyenne %1, inter-arrivée (RFC 3550) %2
</translation>
    </message>
    <message>
        <source>Availability: %1 %
</source>
        <translation>Disponibilité&#xa0;: %1&#xa0;%
</translation>
    </message>
    <message>
        <source>Outages: %1, the longest %2</source>
        <translation>Coupures&#xa0;: %1, la plus longue %2</translation>
    </message>
    <message>
        <source>%1 to %2: </source>
        <translation>%1 jusqu&apos;au %2&#xa0;: </translation>
    </message>
    <message>
        <source>%1 echoes, %2 lost</source>
        <translation>%1 échos, %2 perdus</translation>
    </message>
    <message>
        <source>, median %1</source>
        <translation>, médiane %1</translation>
    </message>
    <message>
        <source>, longest outage %1 at %2</source>
        <translation>, plus longue coupure %1 à %2</translation>
    </message>
    <message>
        <source>, no outage</source>
        <translation>, aucune coupure</translation>
    </message>
    <message>
        <source>Save the plot as a picture</source>
        <translation>Enregistrer le graphique comme image</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>Image PNG (*.png)</translation>
    </message>
    <message>
        <source>Export the echoes of the range shown</source>
        <translation>Exporter les échos de la plage affichée</translation>
    </message>
    <message>
        <source>Export the outages of the range shown</source>
        <translation>Exporter les coupures de la plage affichée</translation>
    </message>
    <message>
        <source>Cannot write %1: %2. Choose a folder you may write to, or free some space, and export again.</source>
        <translation>Impossible d&apos;écrire %1&#xa0;: %2. Choisissez un dossier où vous pouvez écrire, ou libérez de la place, et exportez à nouveau.</translation>
    </message>
</context>
<context>
    <name>IcmpPinger</name>
    <message>
        <source>Error Initializing WinSock Stat:</source>
        <translation>Erreur à l&apos;initialisation de WinSock, état&#xa0;:</translation>
    </message>
    <message>
        <source>Error freeing winsock</source>
        <translation>Erreur à la libération de WinSock</translation>
    </message>
</context>
<context>
    <name>KeepwireApp</name>
    <message>
        <source> (process %1)</source>
        <translation> (processus %1)</translation>
    </message>
    <message>
        <source>Another Keepwire%1 holds the lock file %2 but does not answer: it may be hung or stopped. Wait for it or end it, then start Keepwire again.</source>
        <translation>Un autre Keepwire%1 détient le fichier de verrou %2 mais ne répond pas&#xa0;: il est peut-être bloqué ou arrêté. Attendez-le ou terminez-le, puis relancez Keepwire.</translation>
    </message>
</context>
<context>
    <name>LazyHistoryWindow</name>
    <message>
        <source>The History window cannot be loaded: %1. Reinstall Keepwire to bring back its module.</source>
        <translation>La fenêtre Historique ne peut pas être chargée&#xa0;: %1. Réinstallez Keepwire pour rétablir son module.</translation>
    </message>
</context>
<context>
    <name>LazyVersionCheck</name>
    <message>
        <source>The version check cannot be loaded: </source>
        <translation>La vérification de version ne peut pas être chargée&#xa0;: </translation>
    </message>
</context>
<context>
    <name>LinkCommand</name>
    <message>
        <source>The command when the link goes down, “%1”, cannot be started: %2. Check the program&apos;s name and that it may be run, on the Notices page.</source>
        <translation>La commande «&#xa0;%1&#xa0;» pour la coupure de la connexion ne peut pas être lancée&#xa0;: %2. Vérifiez dans la page Notifications le nom du programme et qu&apos;il peut être exécuté.</translation>
    </message>
    <message>
        <source>The command when the link comes back, “%1”, cannot be started: %2. Check the program&apos;s name and that it may be run, on the Notices page.</source>
        <translation>La commande «&#xa0;%1&#xa0;» pour le retour de la connexion ne peut pas être lancée&#xa0;: %2. Vérifiez dans la page Notifications le nom du programme et qu&apos;il peut être exécuté.</translation>
    </message>
    <message>
        <source>The command when the link goes down, “%1”, did not end within %2 s and was stopped. Make it end sooner, or have it start what takes long and return.</source>
        <translation>La commande «&#xa0;%1&#xa0;» pour la coupure de la connexion ne s&apos;est pas terminée en %2&#xa0;s et a été arrêtée. Faites-la se terminer plus tôt, ou faites-lui seulement lancer ce qui prend du temps, puis rendre la main.</translation>
    </message>
    <message>
        <source>The command when the link comes back, “%1”, did not end within %2 s and was stopped. Make it end sooner, or have it start what takes long and return.</source>
        <translation>La commande «&#xa0;%1&#xa0;» pour le retour de la connexion ne s&apos;est pas terminée en %2&#xa0;s et a été arrêtée. Faites-la se terminer plus tôt, ou faites-lui seulement lancer ce qui prend du temps, puis rendre la main.</translation>
    </message>
    <message>
        <source>The command when the link goes down, “%1”, crashed. Run it in a terminal to see why, or change it on the Notices page.</source>
        <translation>La commande «&#xa0;%1&#xa0;» pour la coupure de la connexion a planté. Lancez-la dans un terminal pour en voir la raison, ou modifiez-la dans la page Notifications.</translation>
    </message>
    <message>
        <source>The command when the link comes back, “%1”, crashed. Run it in a terminal to see why, or change it on the Notices page.</source>
        <translation>La commande «&#xa0;%1&#xa0;» pour le retour de la connexion a planté. Lancez-la dans un terminal pour en voir la raison, ou modifiez-la dans la page Notifications.</translation>
    </message>
    <message>
        <source>The command when the link goes down, “%1”, ended with exit code %2. Run it in a terminal to see why, or change it on the Notices page.</source>
        <translation>La commande «&#xa0;%1&#xa0;» pour la coupure de la connexion s&apos;est terminée avec le code de sortie %2. Lancez-la dans un terminal pour en voir la raison, ou modifiez-la dans la page Notifications.</translation>
    </message>
    <message>
        <source>The command when the link comes back, “%1”, ended with exit code %2. Run it in a terminal to see why, or change it on the Notices page.</source>
        <translation>La commande «&#xa0;%1&#xa0;» pour le retour de la connexion s&apos;est terminée avec le code de sortie %2. Lancez-la dans un terminal pour en voir la raison, ou modifiez-la dans la page Notifications.</translation>
    </message>
</context>
<context>
    <name>LinkNotices</name>
    <message>
        <source>%1 does not answer.
Last success: %2.</source>
        <translation>%1 ne répond pas.
Dernière réussite&#xa0;: %2.</translation>
    </message>
    <message>
        <source>never</source>
        <translation>jamais</translation>
    </message>
    <message>
        <source>
Failed pings: %1.</source>
        <translation>
Pings échoués&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Link down</source>
        <translation>Connexion coupée</translation>
    </message>
    <message>
        <source>Pinging switched off after 10 failed pings in a row</source>
        <translation>Pings désactivés après 10 pings échoués d&apos;affilée</translation>
    </message>
    <message>
        <source>%1 does not answer.
Last success: %2.
Tick Active in the window or the tray menu to ping again.</source>
        <translation>%1 ne répond pas.
Dernière réussite&#xa0;: %2.
Cochez Actif dans la fenêtre ou dans le menu de la zone de notification pour pinger à nouveau.</translation>
    </message>
    <message>
        <source>1 failed ping</source>
        <translation>1 ping échoué</translation>
    </message>
    <message>
        <source>%1 failed pings</source>
        <translation>%1 pings échoués</translation>
    </message>
    <message>
        <source>Link up again</source>
        <translation>Connexion rétablie</translation>
    </message>
    <message>
        <source>%1 answers again.
Down for %2 (%3).</source>
        <translation>%1 répond à nouveau.
Coupée pendant %2 (%3).</translation>
    </message>
</context>
<context>
    <name>LogFile</name>
    <message>
        <source>Cannot write to log file</source>
        <translation>Impossible d&apos;écrire dans le fichier journal</translation>
    </message>
    <message>
        <source>Cannot close log file</source>
        <translation>Impossible de fermer le fichier journal</translation>
    </message>
    <message>
        <source>Cannot create log file</source>
        <translation>Impossible de créer le fichier journal</translation>
    </message>
    <message>
        <source>Cannot open log file</source>
        <translation>Impossible d&apos;ouvrir le fichier journal</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Status window</source>
        <translation>Fenêtre d&apos;état</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Appliquer</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Principal</translation>
    </message>
    <message>
        <source>Cycle though host list</source>
        <translation>Parcourir la liste des hôtes</translation>
    </message>
    <message>
        <source>Cycle through host list</source>
        <translation>Parcourir la liste des hôtes</translation>
    </message>
    <message>
        <source>Hostname:</source>
        <translation>Nom d&apos;hôte&#xa0;:</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Ping interval:</source>
        <translation>Intervalle des pings&#xa0;:</translation>
    </message>
    <message>
        <source>minutes.</source>
        <translation>min.</translation>
    </message>
    <message>
        <source>A&amp;ctive</source>
        <translation>A&amp;ctif</translation>
    </message>
    <message>
        <source>Enables Pinging</source>
        <translation>Active les pings</translation>
    </message>
    <message>
        <source>&amp;Random</source>
        <translation>Aléatoi&amp;re</translation>
    </message>
    <message>
        <source>Random Ping interval</source>
        <translation>Intervalle de ping aléatoire</translation>
    </message>
    <message>
        <source>Sent Pings</source>
        <translation>Pings envoyés</translation>
    </message>
    <message>
        <source>Failed Pings in a row</source>
        <translation>Pings échoués d&apos;affilée</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>&amp;Log to file</source>
        <translation>Journaliser dans un &amp;fichier</translation>
    </message>
    <message>
        <source>Log to external file</source>
        <translation>Journaliser dans un fichier externe</translation>
    </message>
    <message>
        <source>&amp;Clear Log</source>
        <translation>&amp;Effacer le journal</translation>
    </message>
    <message>
        <source>Clears Status Window</source>
        <translation>Vide la fenêtre d&apos;état</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Historique</translation>
    </message>
    <message>
        <source>Round-trip times, outages and statistics of the recorded history</source>
        <translation>Temps d&apos;aller-retour, coupures et statistiques de l&apos;historique enregistré</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>When logging to file, log to:</source>
        <translation>En journalisant dans un fichier, écrire dans&#xa0;:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>Ping time out:</source>
        <translation>Délai d&apos;attente du ping&#xa0;:</translation>
    </message>
    <message>
        <source>seconds.</source>
        <translation>secondes.</translation>
    </message>
    <message>
        <source>After 10 strait errors:</source>
        <translation>Après 10 erreurs d&apos;affilée&#xa0;:</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Action after 10 errors in a row</source>
        <translation>Action après 10 erreurs d&apos;affilée</translation>
    </message>
    <message>
        <source>Restore on error</source>
        <translation>Restaurer en cas d&apos;erreur</translation>
    </message>
    <message>
        <source>Random includes random hosts</source>
        <translation>«&#xa0;Aléatoire&#xa0;» inclut des hôtes au hasard</translation>
    </message>
    <message>
        <source>minutes and down</source>
        <translation>minutes au plus</translation>
    </message>
    <message>
        <source>Random function will interval from</source>
        <translation>Le mode aléatoire tire un intervalle de</translation>
    </message>
    <message>
        <source>minutes and down.</source>
        <translation>minutes au plus.</translation>
    </message>
    <message>
        <source>Start Minimized.</source>
        <translation>Démarrer réduit.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Hosts</source>
        <translation>Hôtes</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Play sounds on..</source>
        <translation>Jouer des sons lors de..</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Startup sound file</source>
        <translation>Fichier son du démarrage</translation>
    </message>
    <message>
        <source>Choose startup sound file</source>
        <translation>Choisir le fichier son du démarrage</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Réussite</translation>
    </message>
    <message>
        <source>Success sound file</source>
        <translation>Fichier son de la réussite</translation>
    </message>
    <message>
        <source>Choose success sound file</source>
        <translation>Choisir le fichier son de la réussite</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Error sound file</source>
        <translation>Fichier son des erreurs</translation>
    </message>
    <message>
        <source>Choose error sound file</source>
        <translation>Choisir le fichier son des erreurs</translation>
    </message>
    <message>
        <source>&amp;Notify when the link goes down and comes back</source>
        <translation>&amp;Notifier quand la connexion tombe et revient</translation>
    </message>
    <message>
        <source>&amp;Start Keepwire at login</source>
        <translation>&amp;Démarrer Keepwire à l&apos;ouverture de session</translation>
    </message>
    <message>
        <source>Keep a &amp;history of the echoes for</source>
        <translation>Conserver un &amp;historique des échos pendant</translation>
    </message>
    <message>
        <source>Months of history kept</source>
        <translation>Mois d&apos;historique conservés</translation>
    </message>
    <message>
        <source>months</source>
        <translation>mois</translation>
    </message>
    <message>
        <source>Closing the window keeps Keepwire in the tray</source>
        <translation>Fermer la fenêtre laisse Keepwire dans la zone de notification</translation>
    </message>
    <message>
        <source>Click the Check button to check our server for the latest version of Keepwire released.</source>
        <translation>Cliquez sur le bouton Vérifier pour chercher sur notre serveur la dernière version de Keepwire publiée.</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Vérifier</translation>
    </message>
    <message>
        <source>Latest version</source>
        <translation>Dernière version</translation>
    </message>
    <message>
        <source>Latest Version:</source>
        <translation>Dernière version&#xa0;:</translation>
    </message>
    <message>
        <source>This is your list of Hosts that Keepwire will use to keep you connected.</source>
        <translation>Voici votre liste d&apos;hôtes, dont Keepwire se servira pour vous garder connecté.</translation>
    </message>
    <message>
        <source>New host</source>
        <translation>Nouvel hôte</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>A&amp;jouter</translation>
    </message>
    <message>
        <source>Host list</source>
        <translation>Liste des hôtes</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Keepwire icon</source>
        <translation>Icône de Keepwire</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Internet Connection &quot;Keep Alive&quot; Tool for Linux.</source>
        <translation>Outil pour Linux qui maintient en vie la connexion Internet («&#xa0;Keep Alive&#xa0;»).</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 the Keepwire developers.</source>
        <translation>Copyright (C) 2026 les développeurs de Keepwire.</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later). It comes with no warranty.</source>
        <translation>Logiciel libre sous licence publique générale GNU, version 3 ou ultérieure (GPL-3.0-or-later). Il est fourni sans aucune garantie.</translation>
    </message>
    <message>
        <source>Sent pings: </source>
        <translation>Pings envoyés&#xa0;: </translation>
    </message>
    <message>
        <source>Failed pings in a row: </source>
        <translation>Pings échoués d&apos;affilée&#xa0;: </translation>
    </message>
    <message>
        <source>Wave Files (*.wav)</source>
        <translation>Fichiers Wave (*.wav)</translation>
    </message>
    <message>
        <source>No&amp;tices</source>
        <translation>No&amp;tifications</translation>
    </message>
    <message>
        <source>Failed pings in a row before the link is down</source>
        <translation>Pings échoués d&apos;affilée avant que la connexion soit considérée comme coupée</translation>
    </message>
    <message>
        <source>The link is down after</source>
        <translation>La connexion est coupée après</translation>
    </message>
    <message>
        <source>failed pings in a row.</source>
        <translation>pings échoués d&apos;affilée.</translation>
    </message>
    <message>
        <source>Answered pings in a row before the link is up</source>
        <translation>Pings répondus d&apos;affilée avant que la connexion soit considérée comme rétablie</translation>
    </message>
    <message>
        <source>It is up again after</source>
        <translation>Elle est rétablie après</translation>
    </message>
    <message>
        <source>answered pings in a row.</source>
        <translation>pings répondus d&apos;affilée.</translation>
    </message>
    <message>
        <source>Command when the link goes down:</source>
        <translation>Commande quand la connexion tombe&#xa0;:</translation>
    </message>
    <message>
        <source>Command when the link comes back:</source>
        <translation>Commande quand la connexion revient&#xa0;:</translation>
    </message>
    <message>
        <source>A program and its arguments, one with spaces in double quotes, run without a shell. It finds the details in KEEPWIRE_EVENT, KEEPWIRE_HOST, KEEPWIRE_SINCE, KEEPWIRE_OUTAGE_SECONDS and KEEPWIRE_FAILURES.</source>
        <translation>Un programme et ses arguments, lancé sans shell&#xa0;; un argument contenant des espaces se met entre guillemets droits (&quot;). Il trouve les détails dans KEEPWIRE_EVENT, KEEPWIRE_HOST, KEEPWIRE_SINCE, KEEPWIRE_OUTAGE_SECONDS et KEEPWIRE_FAILURES.</translation>
    </message>
    <message>
        <source>Keep a Prometheus text file, keepwire.prom, in the folder:</source>
        <translation>Tenir à jour un fichier texte Prometheus, keepwire.prom, dans le dossier&#xa0;:</translation>
    </message>
    <message>
        <source>Choose the folder for keepwire.prom</source>
        <translation>Choisir le dossier de keepwire.prom</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>ICMP ERROR</source>
        <translation>ERREUR ICMP</translation>
    </message>
</context>
<context>
    <name>PrometheusFile</name>
    <message>
        <source>Cannot write the Prometheus text file %1: %2. Pinging goes on; check that the folder is there and has room, or change it on the Notices page.</source>
        <translation>Impossible d&apos;écrire le fichier texte Prometheus %1&#xa0;: %2. Les pings continuent&#xa0;; vérifiez que le dossier existe et qu&apos;il y reste de la place, ou changez-le dans la page Notifications.</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>it does not exist</source>
        <translation>il n&apos;existe pas</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>il est trop grand</translation>
    </message>
</context>
<context>
    <name>ReportingCueOutput</name>
    <message>
        <source>
No sound device could be opened; the cue sounds stay silent until one is available. Switch them off on the Options page</source>
        <translation>
Aucun périphérique audio n&apos;a pu être ouvert&#xa0;; les sons restent muets jusqu&apos;à ce qu&apos;il y en ait un. Désactivez-les dans la page Préférences</translation>
    </message>
</context>
<context>
    <name>SettingsReader</name>
    <message>
        <source>The file ends at line %1, before all the settings are read.</source>
        <translation>Le fichier se termine à la ligne %1, avant que tous les paramètres soient lus.</translation>
    </message>
    <message>
        <source>Line %1, &quot;%2&quot;, could not be read.</source>
        <translation>La ligne %1, «&#xa0;%2&#xa0;», n&apos;a pas pu être lue.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>The settings file %1 could not be read. It has been kept as %2, and the next start runs with the default settings.
%3</source>
        <translation>Le fichier de paramètres %1 n&apos;a pas pu être lu. Il a été conservé sous le nom %2, et le prochain démarrage utilisera les paramètres par défaut.
%3</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read, and it could not be replaced with the default settings: %2</source>
        <translation>Le fichier de paramètres %1 n&apos;a pas pu être lu, et il n&apos;a pas pu être remplacé par les paramètres par défaut&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>StatusReport</name>
    <message>
        <source>Paused until %1</source>
        <translation>En pause jusqu&apos;à %1</translation>
    </message>
</context>
<context>
    <name>StatusWindow</name>
    <message>
        <source>Status Window</source>
        <translation>Fenêtre d&apos;état</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>&amp;Active</source>
        <translation>&amp;Actif</translation>
    </message>
    <message>
        <source>&amp;Ping</source>
        <translation>&amp;Pinger</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Restaurer</translation>
    </message>
    <message>
        <source>Check for latest version</source>
        <translation>Chercher la dernière version</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Historique</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>À pr&amp;opos</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;15 minutes</source>
        <translation>&amp;15 minutes</translation>
    </message>
    <message>
        <source>1 &amp;hour</source>
        <translation>1 &amp;heure</translation>
    </message>
    <message>
        <source>&amp;8 hours</source>
        <translation>&amp;8 heures</translation>
    </message>
    <message>
        <source>Pa&amp;use</source>
        <translation>&amp;Suspendre</translation>
    </message>
    <message>
        <source>Keepwire - Active</source>
        <translation>Keepwire – actif</translation>
    </message>
    <message>
        <source>Keepwire - Inactive</source>
        <translation>Keepwire – inactif</translation>
    </message>
    <message>
        <source>
No answer since </source>
        <translation>
Pas de réponse depuis </translation>
    </message>
    <message>
        <source>%1 ms, %2% lost in the last hour</source>
        <translation>%1&#xa0;ms, %2&#xa0;% de pertes sur la dernière heure</translation>
    </message>
    <message>
        <source>%1% lost in the last hour</source>
        <translation>%1&#xa0;% de pertes sur la dernière heure</translation>
    </message>
</context>
<context>
    <name>UpdateProgressDialog</name>
    <message>
        <source>Connecting to:</source>
        <translation>Connexion à&#xa0;:</translation>
    </message>
    <message>
        <source>Receiving information...</source>
        <translation>Réception des informations…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>UpdateServerConfig</name>
    <message>
        <source>No update server is set up. Create %1 with the lines host=, user= and password= (and port= when it is not 21), and make it private with: chmod 600 %1
A Keepwire installed from a package is updated by the system&apos;s package manager; this check needs an update server of your own.</source>
        <translation>Aucun serveur de mise à jour n&apos;est configuré. Créez %1 avec les lignes host=, user= et password= (et port= s&apos;il n&apos;est pas 21), et rendez-le privé avec&#xa0;: chmod 600 %1
Un Keepwire installé depuis un paquet est mis à jour par le gestionnaire de paquets du système&#xa0;; cette vérification demande un serveur de mise à jour à vous.</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1, line %2: expected a line of the form key=value</source>
        <translation>%1, ligne %2&#xa0;: une ligne de la forme clé=valeur est attendue</translation>
    </message>
    <message>
        <source>%1, line %2: the port must be a number from 1 to 65535</source>
        <translation>%1, ligne %2&#xa0;: le port doit être un nombre de 1 à 65535</translation>
    </message>
    <message>
        <source>%1, line %2: unknown key &quot;%3&quot; (the keys are host, user, password and port)</source>
        <translation>%1, ligne %2&#xa0;: clé inconnue «&#xa0;%3&#xa0;» (les clés sont host, user, password et port)</translation>
    </message>
    <message>
        <source>%1 names no update server: add a line host=</source>
        <translation>%1 ne nomme aucun serveur de mise à jour&#xa0;: ajoutez une ligne host=</translation>
    </message>
    <message>
        <source>%1 names no account: add a line user=</source>
        <translation>%1 ne nomme aucun compte&#xa0;: ajoutez une ligne user=</translation>
    </message>
    <message>
        <source>%1 holds a password but other users may read or change it; make it private with: chmod 600 %1</source>
        <translation>%1 contient un mot de passe mais d&apos;autres utilisateurs peuvent le lire ou le modifier&#xa0;; rendez-le privé avec&#xa0;: chmod 600 %1</translation>
    </message>
</context>
<context>
    <name>VersionFetcher</name>
    <message>
        <source>Cannot create the folder %1 for the version check: %2. Check that %3 is a folder you can write to.</source>
        <translation>Impossible de créer le dossier %1 pour la vérification de version&#xa0;: %2. Vérifiez que %3 est un dossier où vous pouvez écrire.</translation>
    </message>
    <message>
        <source>Cannot create file </source>
        <translation>Impossible de créer le fichier </translation>
    </message>
    <message>
        <source>The update server did not finish within %1 seconds.</source>
        <translation>Le serveur de mise à jour n&apos;a pas terminé en %1 secondes.</translation>
    </message>
    <message>
        <source>Protocol busy</source>
        <translation>Protocole occupé</translation>
    </message>
    <message>
        <source>Connecting to: </source>
        <translation>Connexion à&#xa0;: </translation>
    </message>
    <message>
        <source>Connected. Receiving information...</source>
        <translation>Connecté. Réception des informations…</translation>
    </message>
    <message>
        <source>Cannot delete file </source>
        <translation>Impossible de supprimer le fichier </translation>
    </message>
</context>
</TS>
