// The "Replay the mistake" dialog: the hand on a small slate table up to the
// decision, the player's new choice and the reference's answer.
import { useEffect } from 'preact/hooks';
import { oneDecimal } from '../../app/format';
import { t } from '../../app/i18n';
import { MiniTable } from '../../tournament/history/view';
import { CATS, tt, type Cat, type DecisionRecord } from './api';
import type { ReplayCtrl } from './replay_ctrl';

export const shortDate = (ms: number) => new Date(ms).toLocaleDateString(t('fr-FR', 'en-US'), { day: 'numeric', month: 'short' });

// Category label: "Fold", "Call" / "Limp" / "Check", "Raise (to x BB)", "All-in".
export function catLabel(c: Cat, r: Pick<DecisionRecord, 'pn' | 'rz'>): string {
  switch (c) {
    case 'fold':
      return 'Fold';
    case 'passive':
      return r.pn === 'limp' ? 'Limp' : r.pn === 'check' ? 'Check' : 'Call';
    case 'raise':
      return r.rz ? t(`Relance à ${oneDecimal(r.rz)} BB`, `Raise to ${oneDecimal(r.rz)} BB`) : t('Relance', 'Raise');
    default:
      return t('Tapis', 'All-in');
  }
}

function Verdict({ ctrl }: { ctrl: ReplayCtrl }) {
  const v = ctrl.verdict;
  if (!v) return null;
  const r = ctrl.record;
  return (
    <div class="lr-verdict">
      <p class={v.right ? 'lr-result good' : 'lr-result bad'}>{tt(v.result)}</p>
      <table class="lr-table">
        <thead>
          <tr>
            <th>Action</th>
            <th>{t(`Fréquence de la référence avec ${r.hand}`, `Reference frequency with ${r.hand}`)}</th>
            {v.showGap && <th>{t('Écart d’EV', 'EV gap')}</th>}
            <th />
          </tr>
        </thead>
        <tbody>
          {v.rows.map((row) => (
            <tr key={row.cat} class={row.chosen ? 'chosen' : ''}>
              <td>{tt(row.label)}</td>
              <td class="num">{oneDecimal(100 * row.freq)}{t(' %', '%')}</td>
              {v.showGap && <td class="num">{tt(row.gap)}</td>}
              <td class="lr-marks">
                {row.reference && <span class="mark ref">{tt(v.referenceMark)}</span>}
                {row.chosen && <span class="mark chosen">{t('ton choix', 'your choice')}</span>}
                {row.played && <span class="mark played">{t('joué en partie', 'played in the game')}</span>}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <p class="lr-summary">{tt(v.summary)}</p>
      <p class="muted">{t('Source :', 'Source:')} {tt(v.source)}</p>
    </div>
  );
}

export function ReplayDialog({ ctrl, close }: { ctrl: ReplayCtrl; close: () => void }) {
  useEffect(() => {
    const key = (e: KeyboardEvent) => e.key === 'Escape' && close();
    addEventListener('keydown', key);
    return () => removeEventListener('keydown', key);
  }, []);
  const r = ctrl.record;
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
          <strong>{t('Rejouer :', 'Replay:')} {r.hand} · {r.label}</strong>
          <span class="muted">{shortDate(r.t)}</span>
          <span class="pill grave">{t(`−${oneDecimal(r.loss)} BB en jeu`, `−${oneDecimal(r.loss)} BB at stake`)}</span>
        </div>
        <div class="lr-body">
          {step && (
            <MiniTable r={ctrl.hand} step={step} botCards={ctrl.opponentsVisible} felt="ardoise" heroLabel={asking ? t('À toi', 'Your turn') : undefined} />
          )}
          <div class="lr-side">
            {asking ? (
              <p class="lr-ask">
                {t(
                  `À toi : tu es ${r.pos} avec ${r.hand}, ${oneDecimal(r.eff)} BB effectifs. Que joues-tu ?`,
                  `Your turn: you are ${r.pos} with ${r.hand}, ${oneDecimal(r.eff)} BB effective. What do you play?`,
                )}
              </p>
            ) : (
              <p class="lr-desc">
                {ctrl.pastDecision ? step?.desc : <span class="muted">{t('La main se rejoue jusqu’à ta décision.', 'The hand plays again up to your decision.')}</span>}
              </p>
            )}
            {asking && (
              <div class="lr-choices" role="group">
                {CATS.filter((c) => ctrl.choices.includes(c)).map((c) => (
                  <button key={c} data-cat={c} class={ctrl.verdict && ctrl.verdict.rows.some((x) => x.cat === c && x.chosen) ? 'pressed' : ''} onClick={() => ctrl.choose(c)}>
                    {catLabel(c, r)}
                  </button>
                ))}
              </div>
            )}
            <Verdict ctrl={ctrl} />
          </div>
        </div>
        <footer class="lr-controls">
          <button onClick={ctrl.prev} disabled={ctrl.at === 0} title={t('État précédent', 'Previous state')}>◀</button>
          {ctrl.at < ctrl.decision && <button onClick={ctrl.goToDecision}>{t('Aller à ma décision', 'Go to my decision')}</button>}
          <button onClick={ctrl.next} disabled={ctrl.at >= ctrl.steps.length - 1}>{t('Suite réelle de la main ▶', 'Actual rest of the hand ▶')}</button>
        </footer>
      </div>
    </div>
  );
}
