// The action panel: pre-selected actions while others act; on the hero's
// turn, the size presets, the slider and the three buttons.
import { potOdds } from '../app/format';
import { t } from '../app/i18n';
import type { TableCtrl } from './ctrl';
import { potOf } from './ctrl';
import { amount, pctOne } from './amounts';

function Waiting({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  const h = v.hand;
  const me = h && v.heroSeat >= 0 ? h.seats[v.heroSeat] : null;
  if (h && !h.done && me && !me.folded && !me.allIn && v.phase === 'playing') {
    const opts = [
      ['checkFold', 'Fold / Check-fold'],
      ['check', 'Check'],
      ['callAny', 'Call any'],
    ] as const;
    return (
      <div class="panel-body">
        <div class="panel-title">{t('Actions pré-sélectionnées', 'Pre-selected actions')}</div>
        <div class="presel">
          {opts.map(([id, label]) => (
            <button key={id} class={ctrl.preselect === id ? 'pressed' : ''} aria-pressed={ctrl.preselect === id} onClick={() => ctrl.togglePreselect(id)}>
              {label}
            </button>
          ))}
        </div>
      </div>
    );
  }
  const line = !h
    ? t('En attente de la prochaine main…', 'Waiting for the next hand…')
    : h.done
      ? t('Main terminée', 'Hand over')
      : me?.folded
        ? t('Tu t’es couché · la main continue', 'You folded · the hand goes on')
        : me?.allIn
          ? t('Tu es à tapis', 'You are all-in')
          : t('En attente de la prochaine main…', 'Waiting for the next hand…');
  return <div class="panel-body waiting">{line}</div>;
}

export function ActionPanel({ ctrl }: { ctrl: TableCtrl }) {
  const l = ctrl.legal();
  const v = ctrl.view;
  if (!l || !v.hand) {
    return (
      <div class="action-panel">
        <Waiting ctrl={ctrl} />
      </div>
    );
  }
  const s = ctrl.spot()!;
  const u = ctrl.prefs.units;
  const size = ctrl.selected;
  const me = v.hand.seats[v.heroSeat]!;
  const callAllIn = l.toCall >= me.stack;
  const raiseLabel = size >= l.maxTo ? t('Tapis', 'All-in') : l.isBet ? t('Mise', 'Bet') : t('Relance à', 'Raise to');
  const pot = potOf(v.hand);
  const pressed = ctrl.pressedPreset();
  return (
    <div class="action-panel turn">
      {l.canRaise && (
        <>
          <div class="presets">
            {ctrl.presets().map((p, i) => (
              <button key={p.label} title={t(`Touche ${i + 1}`, `Key ${i + 1}`)} class={i === pressed ? 'pressed' : ''} aria-pressed={i === pressed} onClick={() => ctrl.setSize(p.to, i)}>
                {p.label}
              </button>
            ))}
          </div>
          <div class="sizer">
            <input
              type="range"
              aria-label={t('Taille', 'Size')}
              min={l.minTo}
              max={l.maxTo}
              step={ctrl.step()}
              value={size}
              onInput={(e) => ctrl.setSize(Number((e.target as HTMLInputElement).value))}
            />
            <input
              class="size-box"
              aria-label={t('Montant', 'Amount')}
              type="number"
              step={u === 'bb' ? 0.1 : 1}
              value={ctrl.sizeDraft ?? ctrl.sizeShown()}
              onInput={(e) => {
                ctrl.sizeDraft = (e.target as HTMLInputElement).value;
              }}
              onChange={(e) => ctrl.setSizeInUnit(Number((e.target as HTMLInputElement).value))}
              onBlur={ctrl.dropSizeDraft}
            />
            <span class="size-unit">{u === 'bb' ? 'bb' : t('jetons', 'chips')}</span>
          </div>
        </>
      )}
      {ctrl.hud && v.settings.hud.odds && (() => {
        const parts = l.toCall > 0 ? [`${t('Cotes du pot', 'Pot odds')} ${potOdds(pot, l.toCall)}`, `${t('Équité requise', 'Required equity')} ${pctOne(l.toCall / (pot + l.toCall))}`] : [];
        parts.push(...ctrl.hudMath());
        return parts.length > 0 ? (
          <div class="odds" data-hud="odds" title={t('Détail du calcul : bouton Maths', 'Calculation details: Maths button')}>
            {parts.join(' · ')}
          </div>
        ) : null;
      })()}
      <div class="buttons">
        <button class="act fold" data-act="fold" onClick={ctrl.fold}>{l.canCheck ? 'Check' : 'Fold'}</button>
        {!l.canCheck && (
          <button class="act call" data-act="call" onClick={ctrl.checkOrCall}>
            Call {amount(v, l.toCall, u)}{callAllIn ? t(' (tapis)', ' (all-in)') : ''}
          </button>
        )}
        {l.canRaise && (
          <button class="act raise" data-act="raise" onClick={ctrl.raise}>
            {raiseLabel} {amount(v, size, u)}
          </button>
        )}
      </div>
      <div class="keys muted">{s.street === 0 ? 'F · C · R · 1–5 · ↑↓' : 'F · C · R · 1–6 · ↑↓'}</div>
    </div>
  );
}
