// The "Replay the mistake" dialog: the hand on a small slate table up to the
// decision, the player's new choice and the reference's answer.
import { useEffect } from 'preact/hooks';
import { t } from '../../app/i18n';
import { MiniTable } from '../../tournament/history/view';
import { tt } from './api';
import type { ReplayCtrl } from './replay_ctrl';

function Verdict({ ctrl }: { ctrl: ReplayCtrl }) {
  const v = ctrl.verdict;
  if (!v || !v.rows) return null;
  const showGap = v.rows.some((r) => r.evGap !== null);
  return (
    <div class="lr-verdict">
      <p class={v.right ? 'lr-result good' : 'lr-result bad'} role="status">{tt(v.verdict)}</p>
      <table class="lr-table">
        <thead>
          <tr>
            <th>Action</th>
            <th>{t(`Fréquence de la référence avec ${ctrl.record.hand}`, `Reference frequency with ${ctrl.record.hand}`)}</th>
            {showGap && <th>{t('Écart d’EV', 'EV gap')}</th>}
            <th />
          </tr>
        </thead>
        <tbody>
          {v.rows.map((row) => (
            <tr key={row.cat} class={row.cat === ctrl.chosen ? 'chosen' : ''}>
              <td>{tt(row.label)}</td>
              <td class="num">{tt(row.freqText)}</td>
              {showGap && <td class="num">{tt(row.evGap)}</td>}
              <td class="lr-marks">{row.markers.map((m, i) => <span key={i} class="mark">{tt(m)}</span>)}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <p class="lr-summary">{tt(v.summary)}</p>
      <p class="muted">{tt(ctrl.view.sourceText)}</p>
    </div>
  );
}

export function ReplayDialog({ ctrl, close }: { ctrl: ReplayCtrl; close: () => void }) {
  useEffect(() => {
    const key = (e: KeyboardEvent) => e.key === 'Escape' && close();
    addEventListener('keydown', key);
    return () => removeEventListener('keydown', key);
  }, []);
  const v = ctrl.view;
  const step = ctrl.step;
  const asking = ctrl.atDecision;
  return (
    <div class="backdrop" onClick={(e) => e.target === e.currentTarget && close()}>
      <div class="dialog leak-replay" role="dialog" aria-label={t('Rejouer l’erreur', 'Replay the mistake')}>
        <header>
          <h2>{t('Rejouer l’erreur', 'Replay the mistake')}</h2>
          <button onClick={close}>{t('Fermer', 'Close')}</button>
        </header>
        <div class="lr-head">
          <strong>{tt(v.title)}</strong>
          <span class="muted">{tt(v.dateText)}</span>
          <span class="stake">{tt(v.stakeText)}</span>
        </div>
        <div class="lr-body">
          {step && <MiniTable r={ctrl.hand} step={step} botCards={ctrl.opponentsVisible} felt="ardoise" heroLabel={asking ? t('À toi', 'Your turn') : undefined} />}
          <div class="lr-side">
            {asking && <p class="lr-ask">{tt(v.prompt)}</p>}
            {asking && (
              <div class="lr-choices" role="group">
                {v.buttons.map((b) => (
                  <button key={b.cat} data-cat={b.cat} class={ctrl.chosen === b.cat ? 'pressed' : ''} onClick={() => ctrl.choose(b.cat)}>{tt(b.label)}</button>
                ))}
              </div>
            )}
            {!asking && (
              <p class="lr-desc">
                {ctrl.pastDecision ? step?.desc : <span class="muted">{t('La main se rejoue jusqu’à ta décision.', 'The hand plays again up to your decision.')}</span>}
              </p>
            )}
            <Verdict ctrl={ctrl} />
          </div>
        </div>
        <footer class="lr-controls">
          <button onClick={ctrl.prev} disabled={ctrl.at === 0} title={t('État précédent', 'Previous state')} aria-label={t('État précédent', 'Previous state')}>◀</button>
          {ctrl.at < ctrl.decision && <button onClick={ctrl.goToDecision}>{t('Aller à ma décision', 'Go to my decision')}</button>}
          <button onClick={ctrl.next} disabled={ctrl.at >= ctrl.steps.length - 1}>{t('Suite réelle de la main ▶', 'Actual rest of the hand ▶')}</button>
        </footer>
      </div>
    </div>
  );
}
