<?php
// Stores an uploaded race and answers its id. The id starts the download
// body, so the row is made first, the body compressed outside any lock, and
// the race becomes downloadable once its body is written.
require __DIR__ . '/ChallengeDatabase.php';

if ($_SERVER['REQUEST_METHOD'] !== 'POST') refuse(405, 'POST only');
$digits = ['replayBodyLevel', 'replayEngineLevel', 'replayTireLevel', 'replayAfterburnerLevel'];
$texts = ['replayMainBodyMaterialId', 'replaySecondaryBodyMaterialId', 'replayRimMaterialId',
    'replayRootPositions', 'replayRootXRotations', 'replayWheelPositions', 'replayWheelXRotations',
    'replayDurabilityConditions', 'replayBoostConditions', 'replayStreamConditions',
    'replayJumpConditions', 'replayTime', 'replayGetsDestroyed'];
$form = $_POST;
$form['replayUsername'] ??= '';
foreach (array_merge($digits, ['replayVehiclePowerGroup']) as $name)
    if (!preg_match('/^[0-8]$/', $form[$name] ?? '')) refuse(400, "$name must be 0 to 8");
if (!preg_match('/^[A-Za-z0-9_.-]{1,64}$/', $form['trackId'] ?? '')) refuse(400, 'bad trackId');
foreach (array_merge($texts, ['replayUsername']) as $name)
    if (!is_string($form[$name] ?? null) || str_contains($form[$name], '~')) refuse(400, "bad $name");
if (!in_array($form['replayGetsDestroyed'], ['True', 'False'], true)) refuse(400, 'bad replayGetsDestroyed');

$db = challenge_database();
$insert = $db->prepare('INSERT INTO challenges (track_id, power_group, username) VALUES (?, ?, ?)');
$insert->bindValue(1, $form['trackId']);
$insert->bindValue(2, (int)$form['replayVehiclePowerGroup']);
$insert->bindValue(3, $form['replayUsername']);
if (!$insert->execute()) refuse(500, 'cannot store');
$id = $db->lastInsertRowID();

$fields = [$id];
foreach (array_merge($digits, $texts, ['replayUsername']) as $name) $fields[] = $form[$name];
$store = $db->prepare('UPDATE challenges SET gzip_body = ? WHERE id = ?');
$store->bindValue(1, gzencode(implode('~', $fields), 1), SQLITE3_BLOB);
$store->bindValue(2, $id);
if (!$store->execute()) refuse(500, 'cannot store');
header('Content-Type: text/plain; charset=utf-8');
echo $id;
