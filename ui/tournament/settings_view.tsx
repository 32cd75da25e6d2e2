// The table's settings dialog: language, coach, table, HUD and the save.
import { useState } from 'preact/hooks';
import { t } from '../app/i18n';
import { LangControl } from '../app/lang_control';
import type { TableCtrl } from './ctrl';
import { ROOMS, roomGradient, roomOf } from './geometry';

function Toggle({ label, on, onChange }: { label: string; on: boolean; onChange: (v: boolean) => void }) {
  return (
    <label class="toggle">
      <input type="checkbox" checked={on} onChange={(e) => onChange((e.target as HTMLInputElement).checked)} />
      <span>{label}</span>
    </label>
  );
}

const LEVELS = [
  ['debutant', 2, 'Débutant (seuil 2 BB)', 'Beginner (2 BB threshold)'],
  ['intermediaire', 1, 'Intermédiaire (seuil 1 BB)', 'Intermediate (1 BB threshold)'],
  ['exigeant', 0.5, 'Exigeant (seuil 0,5 BB)', 'Demanding (0.5 BB threshold)'],
] as const;

export function TableSettingsDialog({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  const st = v.settings;
  const [status, setStatus] = useState('');
  const hud = (k: keyof typeof st.hud) => (on: boolean) => ctrl.setSettings({ hud: { [k]: on } });
  const copySave = async () => {
    try {
      await navigator.clipboard.writeText(ctrl.game.serialize());
      setStatus(t('Sauvegarde copiée.', 'Save copied.'));
    } catch {
      setStatus(t('Copie refusée par le navigateur.', 'Copy blocked by the browser.'));
    }
  };
  return (
    <div class="backdrop" onClick={(e) => e.target === e.currentTarget && ctrl.open(null)}>
      <div class="dialog settings-dialog" role="dialog" aria-label={t('Réglages', 'Settings')}>
        <header>
          <h2>{t('Réglages', 'Settings')}</h2>
          <button onClick={() => ctrl.open(null)}>{t('Fermer', 'Close')}</button>
        </header>
        <section>
          <LangControl inGame />
        </section>
        <section>
          <h3>Coach</h3>
          <Toggle label={t('Écran gris sur les vraies erreurs', 'Gray screen on real mistakes')} on={st.coach.enabled} onChange={(on) => ctrl.setSettings({ coach: { enabled: on } })} />
          <div class="label">{t('Niveau', 'Level')}</div>
          <div class="segmented">
            {LEVELS.map(([id, th, fr, en]) => (
              <button key={id} class={st.coach.level === id ? 'pressed' : ''} onClick={() => ctrl.setSettings({ coach: { level: id, thresholdBB: th } })}>{t(fr, en)}</button>
            ))}
          </div>
          <label class="field">
            <span>
              {t('Seuil d’interruption :', 'Interruption threshold:')} {String(st.coach.thresholdBB).replace('.', t(',', '.'))} {t('BB perdue', 'BB lost')}
            </span>
            <input type="range" min={0.25} max={3} step={0.25} value={st.coach.thresholdBB} onChange={(e) => ctrl.setSettings({ coach: { thresholdBB: Number((e.target as HTMLInputElement).value) } })} />
          </label>
          <p class="muted">
            {t(
              'Les erreurs sous le seuil sont toujours enregistrées et visibles dans l’historique. Les spots serrés (écart < 0,3 BB ou référence mixte) n’interrompent jamais le jeu.',
              'Mistakes below the threshold are always recorded and visible in the hand history. Close spots (gap < 0.3 BB or mixed reference) never interrupt play.',
            )}
          </p>
        </section>
        <section>
          <h3>Table</h3>
          <Toggle label={t('Chat des joueurs', 'Player chat')} on={st.chat} onChange={(on) => ctrl.setSettings({ chat: on })} />
          <Toggle label={t('Avance rapide quand je suis couché', 'Fast-forward when I have folded')} on={st.fastForward} onChange={(on) => ctrl.setSettings({ fastForward: on })} />
          <Toggle label={t('Afficher les montants en jetons', 'Show amounts in chips')} on={ctrl.prefs.units === 'chips'} onChange={(on) => ctrl.setPref({ units: on ? 'chips' : 'bb' })} />
          <div class="label">
            {t('Fond de la salle', 'Room background')} <span class="muted">{t('(le tapis se règle dans la barre, table par table)', '(the felt is set from the top bar, table by table)')}</span>
          </div>
          <div class="swatches">
            {ROOMS.map((r) => (
              <button key={r.id} class={roomOf(ctrl.prefs.room).id === r.id ? 'swatch selected' : 'swatch'} style={{ background: roomGradient(r) }}
                title={t(`Fond ${r.fr}`, `Background ${r.en}`)} aria-label={t(`Fond ${r.fr}`, `Background ${r.en}`)} onClick={() => ctrl.setPref({ room: r.id })} />
            ))}
          </div>
        </section>
        <section>
          <h3>{t('HUD (touche H pour tout masquer)', 'HUD (press H to hide everything)')}</h3>
          <Toggle label={t('Outs (tirages)', 'Outs (draws)')} on={st.hud.outs} onChange={hud('outs')} />
          <Toggle label={t('Équité % contre les ranges estimées', 'Equity % against estimated ranges')} on={st.hud.equity} onChange={hud('equity')} />
          <Toggle label={t('Cotes du pot et équité requise', 'Pot odds and required equity')} on={st.hud.odds} onChange={hud('odds')} />
          <Toggle label={t('Tapis en BB', 'Stacks in BB')} on={st.hud.stackBB} onChange={hud('stackBB')} />
          <Toggle label={t('Tapis effectifs (centre et survol)', 'Effective stacks (center and on hover)')} on={st.hud.eff} onChange={hud('eff')} />
          <Toggle label="SPR" on={st.hud.spr} onChange={hud('spr')} />
          <Toggle label={t('Stats adverses VPIP / PFR / 3-bet', 'Opponent stats VPIP / PFR / 3-bet')} on={st.hud.stats} onChange={hud('stats')} />
        </section>
        <section>
          <h3>{t('Sauvegarde', 'Save')}</h3>
          <p class="muted">
            {t(
              'Le tournoi est sauvegardé automatiquement dans ce navigateur après chaque action. Pour le transférer ailleurs, copie la sauvegarde puis colle-la dans « Importer » depuis le lobby.',
              'The tournament is saved automatically in this browser after every action. To move it elsewhere, copy the save and paste it into “Import” from the lobby.',
            )}
          </p>
          <button onClick={() => void copySave()}>{t('Copier la sauvegarde', 'Copy the save')}</button> <span class="status">{status}</span>
        </section>
      </div>
    </div>
  );
}
