// The sheet of a catalogue entry: what it trains, its goal, the exact deal
// that will be played (built by the core from the sheet's seed), the payouts,
// the opponents and the start controls.
import { useEffect } from 'preact/hooks';
import { money, oneDecimal, ordinalSuffix, whole } from '../../app/format';
import { t } from '../../app/i18n';
import type { TableView } from '../api';
import * as api from './api';
import { pastResults, type SetupCtrl } from './ctrl';
import { ModeSwitch, PacePicker, StartButton, TableCount } from './start_controls';
import { Difficulty, FamilyTag, StageTag, pastText, px } from './tags';

export const HERO_STACKS: { id: string; label: [string, string] }[] = [
  { id: 'short', label: ['Court', 'Short stack'] },
  { id: 'medium', label: ['Moyen', 'Medium stack'] },
  { id: 'big', label: ['Gros', 'Big stack'] },
  { id: 'leader', label: ['Chip leader', 'Chip leader'] },
  { id: 'random', label: ['Au hasard', 'Random'] },
];

// Prize per place for the first k places, the min-cash when more are paid,
// the prize pool.
export function PayTable({ view, field, buyin, k }: { view: TableView; field: number; buyin: number; k: number }) {
  const pay = view.payouts;
  const shown = pay.slice(0, k);
  const paid = view.paidPlaces;
  return (
    <div class="pay-table">
      <ol>
        {shown.map((p, i) => (
          <li key={i}>
            <span>{i + 1}{ordinalSuffix(i + 1)}</span>
            <span class="num">{money(p)}</span>
          </li>
        ))}
        {paid > shown.length && (
          <li class="muted-row">
            <span>… {paid}{ordinalSuffix(paid)} (min-cash)</span>
            <span class="num">{money(pay[paid - 1] ?? 0)}</span>
          </li>
        )}
      </ol>
      <div class="muted">{t(`Prize pool ${money(field * buyin)} · ${whole(paid)} payé${paid > 1 ? 's' : ''}`, `Prize pool ${money(field * buyin)} · ${whole(paid)} paid`)}</div>
    </div>
  );
}

// The seats of the previewed deal from the hero round the table: the last
// one acts just before the hero.
export function StartingSetup({ view, later, drawn, seats }: { view: TableView; later: boolean; drawn: boolean; seats: number }) {
  const bb = view.level.bb || 1;
  const all = view.seats;
  const hero = Math.max(0, view.heroSeat);
  const order: NonNullable<TableView['seats'][number]>[] = [];
  for (let k = 0; k < all.length; k++) {
    const s = all[(hero + k) % all.length];
    if (s) order.push(s);
  }
  const largest = Math.max(1, ...order.map((s) => s.stack));
  const many = order.length > 2;
  const left = view.remaining;
  const paid = view.paidPlaces;
  const lv = view.level;
  const elsewhere = left - order.length;
  return (
    <div class="starting-setup" data-preview>
      <h4>
        {t('Départ', 'Starting setup')}
        {later && drawn && <span class="muted-inline">{t(' (un tirage possible, c’est celui-ci que tu joueras)', ' (one possible deal; this is the one you will play)')}</span>}
      </h4>
      <div class="setup-facts">
        <span data-left={left}>{t(`${whole(left)} restant${left > 1 ? 's' : ''} sur ${whole(view.fieldSize)}`, `${whole(left)} left of ${whole(view.fieldSize)}`)}</span>
        <span>
          {t(`${whole(paid)} payé${paid > 1 ? 's' : ''}`, `${whole(paid)} paid`)}
          {left > paid && t(` · bulle à ${left - paid}`, ` · bubble in ${left - paid}`)}
        </span>
        <span>
          {t(`Niveau ${lv.n} · ${whole(lv.sb)} / ${whole(lv.bb)}`, `Level ${lv.n} · ${whole(lv.sb)} / ${whole(lv.bb)}`)}
          {lv.ante > 0 && t(`, ante ${whole(lv.ante)}`, `, ante ${whole(lv.ante)}`)}
        </span>
        <span>{t(`Moyenne ${oneDecimal(view.avgStack / bb)} BB`, `Average ${oneDecimal(view.avgStack / bb)} BB`)}</span>
        {later && <span data-rank={view.heroPlace}>{t(`Ton rang ${view.heroPlace}e`, `Your rank ${view.heroPlace}${ordinalSuffix(view.heroPlace)}`)}</span>}
        {left <= seats && <span class="icm-on">{t('ICM actif', 'ICM in play')}</span>}
      </div>
      <ul class="stack-bars">
        {order.map((s, i) => {
          const isLeader = many && s.stack === largest;
          return (
            <li key={i} data-seat-stack={s.stack}>
              <span class="bar-name">
                {s.hero ? t('Toi', 'You') : s.name}
                {many && i === order.length - 1 && <span class="muted-inline"> {t('· à ta droite', '· on your right')}</span>}
              </span>
              <span class="bar-track">
                <span class={s.hero ? 'stack-bar hero' : 'stack-bar'} style={{ width: `${Math.max(3, (100 * s.stack) / largest)}%` }} />
              </span>
              <span class="bar-bb">
                {oneDecimal(s.stack / bb)} BB{isLeader && ' · leader'}
              </span>
            </li>
          );
        })}
      </ul>
      {elsewhere > 0 && (
        <p class="muted">
          {t(`Et ${whole(elsewhere)} joueurs aux autres tables (tapis tirés de la même distribution).`, `Plus ${whole(elsewhere)} players at other tables (stacks drawn from the same distribution).`)}
        </p>
      )}
    </div>
  );
}

export function SheetDialog({ ctrl }: { ctrl: SetupCtrl }) {
  const sh = ctrl.sheet!;
  const e = sh.entry;
  const cat = api.catalog();
  const family = cat.families.find((f) => f.id === e.family)!;
  const goal = e.objective ? cat.goals.find((g) => g.id === e.objective) : undefined;
  const later = ctrl.sheetLater();
  const cfg = sh.cfg;
  const mixList = api.mixes(cfg.buyin);
  const mix = mixList.find((m) => m.id === sh.mix) ?? mixList[0];
  const past = pastResults(ctrl.results, e.id);
  const view = sh.view;
  useEffect(() => {
    const key = (ev: KeyboardEvent) => ev.key === 'Escape' && ctrl.closeSheet();
    addEventListener('keydown', key);
    return () => removeEventListener('keydown', key);
  }, []);
  return (
    <div class="backdrop" onClick={(ev) => ev.target === ev.currentTarget && ctrl.closeSheet()}>
      <div class="dialog sheet-dialog" role="dialog" aria-label={px(e.label)} data-sheet={e.id} style={{ borderTopColor: family.colour }}>
        <header class="sheet-head">
          <FamilyTag family={family} />
          <StageTag stage={e.stage} colour={e.stageColour} />
          <Difficulty n={e.difficulty} />
          <span class="grow" />
          <button onClick={ctrl.closeSheet}>{t('Fermer', 'Close')}</button>
        </header>
        <h2>{px(e.label)}</h2>
        <div class="sheet-cols">
          <div class="sheet-col">
            <h4>{t('Ce que tu vas travailler', 'What you’ll work on')}</h4>
            <p>{px(e.works)}</p>
            {goal && (
              <>
                <h4>{t('Objectif', 'Goal')}</h4>
                <p>
                  {t(
                    `${goal.label.fr}. ${goal.rule.fr} Le coach le juge en fin de tournoi, sur ses verdicts.`,
                    `${goal.label.en}. ${goal.rule.en} The coach grades it at the end of the tournament, based on its verdicts.`,
                  )}
                </p>
              </>
            )}
            {view ? <StartingSetup view={view} later={later} drawn={ctrl.sheetHasStackChoice()} seats={cfg.seatsPerTable} /> : <p class="error">{sh.error}</p>}
            <h4>{t('Paiements', 'Payouts')}</h4>
            {view && <PayTable view={view} field={cfg.fieldSize} buyin={cfg.buyin} k={Math.max(3, Math.min(9, e.playersAtStart))} />}
          </div>
          <div class="sheet-col">
            <label class="setup-row">
              <span class="row-label">{t(`Adversaires · niveau ${mix.strengthLabel.fr}`, `Opponents · level ${mix.strengthLabel.en}`)}</span>
              <select value={sh.mix} onChange={(ev) => ctrl.setSheetMix((ev.target as HTMLSelectElement).value)}>
                {mixList.map((m) => (
                  <option key={m.id} value={m.id}>{t(`${m.label.fr} · ${m.strengthLabel.fr}`, `${m.label.en} · ${m.strengthLabel.en}`)}</option>
                ))}
              </select>
              <span class="row-note">{px(mix.description)} {t('Les bots suivent la référence du solveur, déformée par leur profil.', 'The bots follow the solver’s baseline, bent by their profile.')}</span>
            </label>
            {ctrl.sheetHasStackChoice() && (
              <div class="setup-row">
                <span class="row-label">{t('Ton tapis au départ', 'Your starting stack')}</span>
                <div class="segmented" role="group">
                  {HERO_STACKS.map((h) => (
                    <button key={h.id} class={sh.hero === h.id ? 'pressed' : ''} aria-pressed={sh.hero === h.id} onClick={() => ctrl.setSheetHero(h.id)}>
                      {t(h.label[0], h.label[1])}
                    </button>
                  ))}
                </div>
              </div>
            )}
            <PacePicker pace={sh.pace} onPick={ctrl.setSheetPace} />
            <ModeSwitch ctrl={ctrl} buyin={cfg.buyin} />
            <TableCount ctrl={ctrl} buyin={cfg.buyin} />
            {past && <p class="muted">{pastText(past, true)}</p>}
            {sh.confirm && (
              <p class="error" data-confirm>
                {t('Un tournoi est en cours : le lancer remplace sa sauvegarde', 'A tournament is in progress: starting this one replaces its save')}
                {ctrl.mode === 'serious' && t(' (le buy-in du tournoi en cours reste perdu)', ' (the buy-in of the current tournament is lost)')}.
              </p>
            )}
            <div class="row sheet-buttons">
              <StartButton
                ctrl={ctrl}
                buyin={cfg.buyin}
                label={sh.confirm ? t('Confirmer : abandonner le tournoi en cours', 'Confirm: abandon the tournament in progress') : t('Lancer ce tournoi', 'Start this tournament')}
                onStart={ctrl.startSheet}
                plain={sh.confirm}
              />
              {later && <button data-another onClick={ctrl.anotherDeal}>{t('Autre tirage', 'Another deal')}</button>}
              <span class="muted seed" data-seed={sh.seed}>{t(`tirage n° ${sh.seed}`, `deal #${sh.seed}`)}</span>
            </div>
          </div>
        </div>
      </div>
    </div>
  );
}
